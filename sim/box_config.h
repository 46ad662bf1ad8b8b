#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/debug_stream.h"
#include "sim/factory_flash.h"
#include "sim/frame_faults.h"
#include "sim/settings_store.h"
#include "sim/sim_time.h"

namespace tolvarine::sim {

// How long the box takes for what it does; the wire time of its bytes comes on top.
struct BoxTiming {
  SimTime boot_time = std::chrono::milliseconds{50};       // from a restart until the firmware listens again
  SimTime reply_latency = std::chrono::microseconds{300};  // from the end of a frame to its reply leaving
  SimTime block_erase = std::chrono::milliseconds{120};    // one 64 KiB block
  SimTime sector_erase = std::chrono::milliseconds{25};    // one 4 KiB sector
  SimTime block_write = std::chrono::milliseconds{8};      // programming 4096 bytes
  SimTime block_read = std::chrono::milliseconds{1};       // reading 4096 bytes
  SimTime crc_per_sector = std::chrono::milliseconds{2};   // checksumming 4096 bytes
  SimTime frame_gap_reset =
      std::chrono::milliseconds{10};  // a longer pause inside a frame makes the firmware forget the frame
  // ShortReplyUntilKick: a handshake sooner than this after the previous one gets no answer.
  SimTime handshake_quiet_gap = std::chrono::milliseconds{20};
};

// How the application firmware takes the boot loader's handshake.
enum class HandshakeBehaviour : std::uint8_t {
  EnterBootLoader,      // answers it (8 bytes) from the boot loader, which takes over at once
  IgnoreUntilKick,      // no answer; only the kick frame restarts the chip into its boot loader
  ShortReplyUntilKick,  // answers handshake_short_reply bytes (after a quiet line); only the kick goes on
};

struct BoxConfig {
  // Initial flash: the carried image with an application header for this version, and the Bluetooth record
  // where bt_record says. `flash` replaces all of that with exact contents (shorter: the rest is erased).
  int firmware_version = 0x704;
  BtRecordPlace bt_record = BtRecordPlace::Current;
  BtAddressBytes bt_address{0x3C, 0x05, 0x00, 0x0B, 0x04, 0x06};
  std::optional<std::vector<std::uint8_t>> flash;
  // The unused rest of the Bluetooth record runs through every byte value (ignored with `flash`).
  bool record_tail_every_byte_value = false;

  // The exact "/v" reply, any length, in place of the one the flash's application header holds.
  std::optional<std::vector<std::uint8_t>> version_reply;

  HandshakeBehaviour handshake = HandshakeBehaviour::EnterBootLoader;
  std::size_t handshake_short_reply = 1;
  // Bytes of the FlashReadBlock reply: header (10), status and address (5), then the 4096 data bytes.
  std::size_t read_block_reply_length = 4111;
  std::uint8_t flash_status_register = 0x00;
  // The application answers nothing (but still obeys the reboot pair) until the chip has restarted once.
  bool silent_until_restart = false;

  SettingsStore settings;
  DebugConfig debug;
  BoxTiming timing;
  FaultScript faults;
};

}  // namespace tolvarine::sim
