#include "cli/followed_output.h"

#include <cstdio>

namespace tolvarine::cli {

std::string EscapedBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const std::uint8_t byte : bytes) {
    if (byte == '\\') {
      text += "\\\\";
    } else if ((byte >= 0x20 && byte < 0x7F) || byte == '\n' || byte == '\r' || byte == '\t') {
      text += static_cast<char>(byte);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(byte));
      text += escaped;
    }
  }
  return text;
}

void FollowedOutput::Bytes(std::span<const std::uint8_t> bytes) {
  const std::lock_guard lock(mutex_);
  if (begun_) {
    Write(EscapedBytes(bytes));
  } else {
    held_ += EscapedBytes(bytes);
  }
}

void FollowedOutput::Begin(std::string_view heading) {
  const std::lock_guard lock(mutex_);
  Write(heading);
  Write(held_);
  held_.clear();
  begun_ = true;
}

void FollowedOutput::End() {
  const std::lock_guard lock(mutex_);
  Write(held_);
  held_.clear();
  if (line_open_) {
    Write("\n");
  }
}

void FollowedOutput::Write(std::string_view text) {
  if (text.empty()) {
    return;
  }
  out_ << text << std::flush;
  line_open_ = text.back() != '\n';
}

}  // namespace tolvarine::cli
