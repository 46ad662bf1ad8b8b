#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tolvarine::sim {

// The boot loader's replies are HCI Command Complete events: 04 0E, a length, 01 E0 FC, the command byte and
// a payload. The long form puts FF in the length position, then F4 and a 16-bit length. Each reply is padded
// with zeros or cut to exactly `total_length` bytes; the length fields describe the padded reply, so a reply
// that is cut keeps the header it started with.
std::vector<std::uint8_t> ShortCommandComplete(std::uint8_t command, std::span<const std::uint8_t> payload,
                                               std::size_t total_length);
std::vector<std::uint8_t> LongCommandComplete(std::uint8_t command, std::span<const std::uint8_t> payload,
                                              std::size_t total_length);

}  // namespace tolvarine::sim
