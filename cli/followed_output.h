#pragma once

#include <cstdint>
#include <mutex>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace tolvarine::cli {

// The box's bytes as a terminal can show them: printable ASCII, line feeds, carriage returns and tabs as
// they are, a backslash doubled, every other byte as \xHH. Byte by byte, so that escaping the pieces of a
// stream gives the escaped stream.
std::string EscapedBytes(std::span<const std::uint8_t> bytes);

// A live view of a capture on a stream shared with the command's own thread. The capture's reader starts
// before the command has shown the capture dialog's text, so the box's bytes are held until the text is out,
// and then written, escaped, as they come.
class FollowedOutput {
 public:
  explicit FollowedOutput(std::ostream& out) : out_(out) {}

  // From the capture's reader thread.
  void Bytes(std::span<const std::uint8_t> bytes);
  // Writes the heading, then what was held, and lets the bytes through from now on.
  void Begin(std::string_view heading);
  // Once the capture has stopped: writes what is still held and ends a line the box left open, so that
  // what follows starts on a line of its own.
  void End();

 private:
  void Write(std::string_view text);

  std::mutex mutex_;
  std::ostream& out_;
  bool begun_ = false;
  std::string held_;
  bool line_open_ = false;
};

}  // namespace tolvarine::cli
