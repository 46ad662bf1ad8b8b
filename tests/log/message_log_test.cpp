/*
 * Formats printf-style text into one stored line per call and hands each line to the attached
 * view, followed by a request to repaint.
 */
#include "log/message_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvarine {
namespace {

// Puts both kinds of call into one list, so that a test can compare their order.
struct RecordingView : MessageLogView {
  std::vector<std::string> events;
  void AddLine(const std::string& line) override { events.push_back("add:" + line); }
  void RepaintNow() override { events.push_back("repaint"); }
};

TEST(MessageLog, FormatsOneLinePerPrintAndKeepsEveryLineAsAdded) {
  MessageLog log;
  log.Print(" Device Firmware Version = %03X", 0x12);
  log.Print(" ");
  log.Print(" ");
  // A newline inside the text does not split it; one call still adds one line.
  log.Print("a\nb");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{" Device Firmware Version = 012", " ", " ", "a\nb"}));
}

TEST(MessageLog, CutsLongLinesTo255Characters) {
  MessageLog log;
  const std::string long_text(400, 'x');
  log.Print("%s", long_text.c_str());
  EXPECT_EQ(log.Lines().back(), std::string(255, 'x'));
}

TEST(MessageLog, ShowsEachLineThenRepaints) {
  MessageLog log;
  RecordingView view;
  log.Attach(&view);
  log.Print("one");
  EXPECT_EQ(view.events, (std::vector<std::string>{"add:one", "repaint"}));
  // From here on the view gets no calls, so its two events from "one" stay the only ones.
  log.Detach(&view);
  log.Print("two");
  EXPECT_EQ(view.events.size(), 2u);
}

}  // namespace
}  // namespace tolvarine
