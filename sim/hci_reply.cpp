#include "sim/hci_reply.h"

#include <algorithm>
#include <utility>

namespace tolvarine::sim {

namespace {

std::vector<std::uint8_t> Finish(std::vector<std::uint8_t> reply, std::size_t total_length) {
  reply.resize(total_length, 0x00);
  return reply;
}

}  // namespace

std::vector<std::uint8_t> ShortCommandComplete(std::uint8_t command, std::span<const std::uint8_t> payload,
                                               std::size_t total_length) {
  std::vector<std::uint8_t> reply{0x04, 0x0E, 0x00, 0x01, 0xE0, 0xFC, command};
  reply.insert(reply.end(), payload.begin(), payload.end());
  const std::size_t padded = std::max(reply.size(), total_length);
  reply[2] = static_cast<std::uint8_t>(padded - 3);
  return Finish(std::move(reply), total_length);
}

std::vector<std::uint8_t> LongCommandComplete(std::uint8_t command, std::span<const std::uint8_t> payload,
                                              std::size_t total_length) {
  std::vector<std::uint8_t> reply{0x04, 0x0E, 0xFF, 0x01, 0xE0, 0xFC, 0xF4, 0x00, 0x00, command};
  reply.insert(reply.end(), payload.begin(), payload.end());
  const std::size_t length = std::max(reply.size(), total_length) - 9;
  reply[7] = static_cast<std::uint8_t>(length & 0xFF);
  reply[8] = static_cast<std::uint8_t>(length >> 8);
  return Finish(std::move(reply), total_length);
}

}  // namespace tolvarine::sim
