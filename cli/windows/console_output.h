#pragma once

#include <windows.h>

#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

namespace tolvarine::cli {

// How much of `text` ends with a whole UTF-8 sequence: a sequence cut at the end of a write waits for its
// rest. Bytes that begin no sequence count as whole (they are shown as U+FFFD).
std::size_t WholeUtf8Length(std::string_view text);

// The program's UTF-8 text on a console, whose code page is seldom UTF-8 (and need not be made so): each
// write goes out as UTF-16 through WriteConsoleW. Where the stream is not a console (a file, a pipe), the
// program writes the UTF-8 bytes themselves and needs none of this.
class ConsoleOutput final : public std::streambuf {
 public:
  explicit ConsoleOutput(HANDLE console) : console_(console) {}
  ~ConsoleOutput() override { sync(); }
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  // Whether the handle is a console's.
  static bool IsConsole(HANDLE handle);

 protected:
  int_type overflow(int_type byte) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  HANDLE console_;
  std::string pending_;
};

}  // namespace tolvarine::cli
