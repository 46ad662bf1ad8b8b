/*
 * Cuts each message to the length limit, stores it and hands it to the attached views in the order
 * they were attached.
 */
#include "log/message_log.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

namespace tolvarine {

void MessageLog::Print(const char* format, ...) {
  std::array<char, kMaxLineLength + 1> buffer{};
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  if (length < 0) {
    return;
  }
  // vsnprintf returns the length the whole text would have had, so a 300-character message gives
  // 300 while the buffer holds 255.
  Append(std::string(buffer.data(), std::min<std::size_t>(static_cast<std::size_t>(length), kMaxLineLength)));
}

void MessageLog::Line(std::string_view text) {
  Append(std::string(text.substr(0, kMaxLineLength)));
}

void MessageLog::Append(std::string line) {
  lines_.push_back(std::move(line));
  for (MessageLogView* view : views_) {
    view->AddLine(lines_.back());
  }
  // Repainting starts only once all views have the line.
  for (MessageLogView* view : views_) {
    view->RepaintNow();
  }
}

void MessageLog::Attach(MessageLogView* view) {
  views_.push_back(view);
}

void MessageLog::Detach(MessageLogView* view) {
  std::erase(views_, view);
}

}  // namespace tolvarine
