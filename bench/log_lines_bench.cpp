// What one more message costs the main window's list as the log grows: the time per added line (formatting,
// the log's own copy, the list and its scrolling) on the headless host, at 100 to 20,000 lines. A long
// session must not slow down the user-interface thread line by line.
#include <chrono>
#include <cstdio>

#include "app/main_window.h"
#include "res/resource_ids.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using Micros = std::chrono::duration<double, std::micro>;

constexpr int kSizes[] = {100, 1000, 5000, 20000};
constexpr int kMeasuredLines = 500;

}  // namespace

int main() {
  tolvarine::ui::HeadlessHost host;
  tolvarine::MainWindow window(host);
  host.Expect(tolvarine::kMainDialogTemplate, [&window](tolvarine::ui::HeadlessDialog& dialog) {
    tolvarine::MessageLog& log = window.Log();
    std::printf("time per line added to the message list (headless host, %d lines each)\n", kMeasuredLines);
    for (const int size : kSizes) {
      while (log.LineCount() < size) {
        log.Print("    Write block %d of the image", log.LineCount());
      }
      const auto start = SteadyClock::now();
      for (int i = 0; i < kMeasuredLines; ++i) {
        log.Print("    Write block %d of the image", i);
      }
      const Micros per_line = (SteadyClock::now() - start) / kMeasuredLines;
      std::printf("  after %6d lines: %8.2f us\n", size, per_line.count());
    }
    static_cast<void>(dialog.PressEscape());
  });
  static_cast<void>(window.DoModal());
  return 0;
}
