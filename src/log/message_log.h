#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolvarine {

// What shows the message log to the user: the main window's list, the command line's standard output.
class MessageLogView {
 public:
  virtual ~MessageLogView() = default;

  virtual void AddLine(const std::string& line) = 0;
  // Called after every line: commands hold the user-interface thread, so the view must draw now or never.
  virtual void RepaintNow() = 0;
};

// The program's progress and error channel: an append-only list of one-line messages.
class MessageLog {
 public:
  static constexpr std::size_t kMaxLineLength = 255;

  // printf-style; the result is cut to kMaxLineLength characters and added as one line, line breaks and all.
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Adds a fixed line as it is, cut like Print's.
  void Line(std::string_view text);

  [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }
  [[nodiscard]] int LineCount() const { return static_cast<int>(lines_.size()); }

  // Views are not owned and must outlive the log or be detached.
  void Attach(MessageLogView* view);
  void Detach(MessageLogView* view);

 private:
  void Append(std::string line);

  std::vector<std::string> lines_;
  std::vector<MessageLogView*> views_;
};

}  // namespace tolvarine
