/*
 * Builds request frames as plain bytes and plays the host's side of a simulated serial line.
 * HostEnd opens the setup's port at 115,200 baud, and its Exchange writes one frame and then
 * gathers reply bytes until enough have come or the line stays silent. Replies are returned
 * unchecked, so judging them is up to the test. All waiting runs on the setup's virtual clock. The
 * host's rate and the box's are separate, so a change of speed takes a frame to the box first and
 * a Configure of the port after it, as EnterBootLoaderAt1M does.
 */
#pragma once

// The program's end of the line, written out by hand for the simulator's own tests (the link layer is tested
// against the simulator elsewhere): raw frames, and replies collected the way the program collects them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/serial_port.h"
#include "sim/sim_bench.h"

namespace tolvarine::test_support {

using Bytes = std::vector<std::uint8_t>;

// Low byte first: 0x1000 is appended as 00 10 00 00.
inline void AppendWord(Bytes& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

// In the frames starting 01 E0 FC the fourth byte counts the bytes after it: 1 here, 2 in the
// handshake, 9 in kFlashCrc. Where it is 0xFF, a two-byte count follows 0xF4 instead, low byte
// first: 02 00 in kFlashStatusRead covers 0C 05. An edited frame has to keep its count right.
inline const Bytes kLinkCheck{0x01, 0xE0, 0xFC, 0x01, 0x00};
inline const Bytes kBootHandshake{0x01, 0xE0, 0xFC, 0x02, 0xAA, 0x55};
inline const Bytes kBootKick{0x01, 0xE0, 0xFC, 0x05, 0xFE, 0x95, 0x27, 0x95, 0x27};
// The rate is the four bytes 40 42 0F 00, low byte first: 0x000F4240 is 1,000,000.
inline const Bytes kSetBaud1M{0x01, 0xE0, 0xFC, 0x06, 0x0F, 0x40, 0x42, 0x0F, 0x00, 0x0F};
inline const Bytes kReboot5A{0x01, 0xE0, 0xFC, 0x09, 0x01, 0x00, 0x80, 0xF4, 0x00, 0x01, 0x00, 0x5A, 0x00};
inline const Bytes kRebootA5{0x01, 0xE0, 0xFC, 0x09, 0x01, 0x00, 0x80, 0xF4, 0x00, 0x01, 0x00, 0xA5, 0x00};
inline const Bytes kFlashStatusRead{0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x02, 0x00, 0x0C, 0x05};
inline const Bytes kFlashStatusClear{0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x03, 0x00, 0x0D, 0x01, 0x00};
inline const Bytes kFlashCrc{0x01, 0xE0, 0xFC, 0x09, 0x10, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xCF, 0x07, 0x00};
inline const Bytes kGetVersion{'/', 'v'};
inline const Bytes kDebugOn{'/', 'd'};
inline const Bytes kDebugOff{'/', 'q'};

// The count 06 00 covers 0x0F, the opcode and the four address bytes. For opcode 0x20 and address
// 0xF1000 the frame ends in 20 00 10 0F 00.
inline Bytes FlashErase(std::uint8_t opcode, std::uint32_t address) {
  Bytes frame{0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x06, 0x00, 0x0F, opcode};
  AppendWord(frame, address);
  return frame;
}

// The count is fixed at 05 10, which is 0x1005 or 4101: one command byte, four of address and 4096
// of data. The data therefore has to be exactly 4096 bytes long for the frame to match its count.
inline Bytes FlashWriteBlock(std::uint32_t address, std::span<const std::uint8_t> data) {
  Bytes frame{0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x05, 0x10, 0x07};
  AppendWord(frame, address);
  frame.insert(frame.end(), data.begin(), data.end());
  return frame;
}

inline Bytes FlashReadBlock(std::uint32_t address) {
  Bytes frame{0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x05, 0x00, 0x09};
  AppendWord(frame, address);
  return frame;
}

inline Bytes GetParameter(std::uint8_t sequence, std::uint8_t id) {
  return {'X', 'S', 0x03, sequence, 0x03, id, 0x00};
}

// The value fills the low byte of a four-byte field and the rest stay zero, so only 0 to 255 can
// be sent.
inline Bytes SetParameter(std::uint8_t sequence, std::uint8_t id, std::uint8_t value) {
  return {'X', 'S', 0x07, sequence, 0x83, id, value, 0x00, 0x00, 0x00};
}

// Reverses AppendWord and reads the result as signed, so FF FF FF FF gives -1. A reply too short
// for four bytes at the offset makes at() throw instead of reading past its end.
inline std::int32_t ValueAt(const Bytes& reply, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(reply.at(offset + i)) << (8 * i);
  }
  return static_cast<std::int32_t>(value);
}

class HostEnd {
 public:
  // A read of n bytes gives up after n + 1 ms in all, or once 1 ms passes between two bytes; ten
  // bytes in silence cost 11 ms.
  static constexpr platform::Timeouts kTimeouts{.read_interval_ms = 1,
                                                .read_total_multiplier_ms = 1,
                                                .read_total_constant_ms = 1,
                                                .write_total_multiplier_ms = 3,
                                                .write_total_constant_ms = 3};

  explicit HostEnd(sim::SimulatedSetup& setup) : setup_(setup) { Open(); }

  bool Open() {
    // The old port has to go first: a port opens exclusively, and one still held here would make
    // the new Open answer Busy.
    port_.reset();
    auto result = setup_.driver.Open(*setup_.driver.DevicePath(setup_.port_name));
    port_ = std::move(result.port);
    // The order matters: a failed Open leaves port_ null, and the test for it comes before
    // Configure uses it.
    return port_ && Configure(115'200) && port_->SetTimeouts(kTimeouts);
  }

  bool Configure(std::uint32_t baud) { return port_->SetLineSettings({.baud_rate = baud, .byte_size = 8}); }

  platform::SerialPort& Port() { return *port_; }

  platform::IoResult Send(const Bytes& frame) { return port_->Write(frame, std::chrono::milliseconds(500)); }

  // Chunks of at most 256 bytes, each given `patience` reads of the chunk size, until n bytes came or a chunk
  // got nothing.
  Bytes Collect(std::size_t n, int patience = 10) {
    Bytes all;
    while (all.size() < n) {
      const std::size_t chunk = std::min<std::size_t>(n - all.size(), 256);
      Bytes got;
      // Patience counts reads, not time, so a silent line costs more for a longer chunk: ten reads
      // of 8 bytes take 90 ms, ten of 256 bytes 2570 ms.
      for (int read = 0; read < patience && got.size() < chunk; ++read) {
        Bytes buffer(chunk);
        const auto result = port_->Read(buffer);
        got.insert(got.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(result.count));
      }
      // Only an empty chunk ends the collecting. After a partial one the loop goes on and asks for
      // what is still missing.
      if (got.empty()) {
        break;
      }
      all.insert(all.end(), got.begin(), got.end());
    }
    return all;
  }

  Bytes Exchange(const Bytes& frame, std::size_t reply_length, int patience = 10) {
    Send(frame);
    return Collect(reply_length, patience);
  }

  void Wait(std::chrono::milliseconds duration) { setup_.clock.Sleep(duration); }

 private:
  // Held by reference, so the setup has to outlive this object.
  sim::SimulatedSetup& setup_;
  std::unique_ptr<platform::SerialPort> port_;
};

// Brings a box from its application into the boot loader at 1,000,000 baud, as the update does on the happy
// path.
inline void EnterBootLoaderAt1M(HostEnd& host) {
  host.Exchange(kLinkCheck, 8);
  host.Exchange(kBootHandshake, 8);
  host.Wait(std::chrono::milliseconds(100));
  host.Exchange(kSetBaud1M, 50);
  // Only after the exchange: the frame asking for the new rate still has to reach the box at the
  // old one.
  host.Configure(1'000'000);
  host.Wait(std::chrono::milliseconds(100));
}

}  // namespace tolvarine::test_support
