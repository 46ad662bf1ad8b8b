#include <memory>
#include <utility>

#include "platform/line_of_execution.h"
#include "platform/web/side_task.h"

namespace tolvarine::platform {
namespace {

// The page's line of execution: a side task on the page's one thread.
class SideLine final : public LineOfExecution {
 public:
  bool Start(std::function<void()> body) override { return task_.Start(std::move(body)); }
  void Join() override { task_.Join(); }
  [[nodiscard]] bool Running() const override { return task_.Running(); }

 private:
  web::SideTask task_;
};

}  // namespace

std::unique_ptr<LineOfExecution> MakeLineOfExecution() {
  return std::make_unique<SideLine>();
}

}  // namespace tolvarine::platform
