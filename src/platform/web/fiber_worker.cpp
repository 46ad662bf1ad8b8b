#include <memory>
#include <utility>

#include "platform/web/fiber.h"
#include "platform/worker.h"

namespace tolvarine::platform {
namespace {

// The page's worker: a fiber on the page's one thread.
class FiberWorker final : public Worker {
 public:
  bool Start(std::function<void()> body) override { return task_.Start(std::move(body)); }
  void Join() override { task_.Join(); }
  [[nodiscard]] bool Running() const override { return task_.Running(); }

 private:
  web::Fiber task_;
};

}  // namespace

std::unique_ptr<Worker> MakeWorker() {
  return std::make_unique<FiberWorker>();
}

}  // namespace tolvarine::platform
