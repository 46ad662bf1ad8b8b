#pragma once

#include <ostream>
#include <string>

#include "log/message_log.h"

namespace tolvarine::cli {

// Shows the message log on a stream, one line per log line, each written out as soon as it is added: the
// command line's standard output is its message list.
class StreamLogView final : public MessageLogView {
 public:
  explicit StreamLogView(std::ostream& out) : out_(out) {}

  void AddLine(const std::string& line) override { out_ << line << '\n'; }
  void RepaintNow() override { out_.flush(); }

 private:
  std::ostream& out_;
};

}  // namespace tolvarine::cli
