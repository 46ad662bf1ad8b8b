#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "sim/box_config.h"
#include "sim/factory_flash.h"
#include "sim/frame_faults.h"

namespace tolvarine::sim {

// The readers of tolvarine-sim's option values. Each gives the value, or nullopt with a one-line reason in
// `error` (the reason names what was expected; the caller adds which option it was).

// One to three hexadecimal digits, as the box reports its version: "704" is 7.04 (0x704).
std::optional<int> ParseFirmwareVersion(std::string_view text, std::string& error);

// Six two-digit hexadecimal bytes separated by colons, most significant first as people write addresses
// ("06:04:0B:00:05:3C"); the result is least significant first, as the box keeps it.
std::optional<BtAddressBytes> ParseBtAddress(std::string_view text, std::string& error);

std::optional<BtRecordPlace> ParseBtRecordPlace(std::string_view text, std::string& error);
std::optional<HandshakeBehaviour> ParseHandshake(std::string_view text, std::string& error);

// "ID=VALUE": a parameter id from 1 to 20 and any 32-bit value, decimal or 0x hexadecimal, negative allowed.
std::optional<std::pair<std::uint8_t, std::int32_t>> ParseStoredSetting(std::string_view text,
                                                                        std::string& error);

// A fault rule: comma-separated words that say which frames it hits and what goes wrong with them.
//   which: frame=KIND (a frame kind such as GetVersion or FlashCrc, in any case), param=ID, address=HEX,
//          first=N (the first matching frame it hits, counting from 1), count=N (how many; 0, the default,
//          for all from there on)
//   what:  ignore, garble, cut=N, extra=N, stray=N, delay=MS, reply=HEX (the reply replaced by these bytes)
// At least one "what" word is needed.
std::optional<FrameFaultRule> ParseFaultRule(std::string_view text, std::string& error);

// The frame kinds' names, for the help text.
std::string FrameKindNames();

}  // namespace tolvarine::sim
