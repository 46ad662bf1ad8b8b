// The version decoder on any reply the box could send.
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/version_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static_cast<void>(tolvarine::DecodeVersionReply(std::span(data, size)));
  return 0;
}
