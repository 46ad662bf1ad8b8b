#include "cli/windows/console_output.h"

#include <cstdint>

#include "platform/windows/wide_text.h"

namespace tolvarine::cli {

std::size_t WholeUtf8Length(std::string_view text) {
  // A sequence is at most four bytes long: only the last three can start one still cut.
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<std::uint8_t>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) {
      continue;  // a continuation byte: its lead is further back
    }
    const std::size_t length = (byte & 0xE0) == 0xC0   ? 2
                               : (byte & 0xF0) == 0xE0 ? 3
                               : (byte & 0xF8) == 0xF0 ? 4
                                                       : 1;
    return length > back ? text.size() - back : text.size();
  }
  return text.size();
}

bool ConsoleOutput::IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

ConsoleOutput::int_type ConsoleOutput::overflow(int_type byte) {
  if (!traits_type::eq_int_type(byte, traits_type::eof())) {
    pending_ += traits_type::to_char_type(byte);
  }
  return traits_type::not_eof(byte);
}

std::streamsize ConsoleOutput::xsputn(const char* bytes, std::streamsize count) {
  pending_.append(bytes, static_cast<std::size_t>(count));
  // A line is shown as soon as it is complete, as a console's own line buffering would.
  if (pending_.find('\n') != std::string::npos) {
    sync();
  }
  return count;
}

int ConsoleOutput::sync() {
  const std::size_t whole = WholeUtf8Length(pending_);
  const std::wstring text = platform::windows::WideFromUtf8(std::string_view(pending_).substr(0, whole));
  pending_.erase(0, whole);
  const wchar_t* next = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    DWORD written = 0;
    if (::WriteConsoleW(console_, next, static_cast<DWORD>(left), &written, nullptr) == 0 || written == 0) {
      return -1;
    }
    next += written;
    left -= written;
  }
  return 0;
}

}  // namespace tolvarine::cli
