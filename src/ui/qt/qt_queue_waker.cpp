#include "ui/qt/qt_queue_waker.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>

#include "ui/ui_thread_queue.h"

namespace tolvarine::ui {

QtQueueWaker::QtQueueWaker(UiThreadQueue& queue) : queue_(queue) {
  std::array<int, 2> ends{-1, -1};
  if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    return;
  }
  read_end_ = ends[0];
  write_end_ = ends[1];
  notifier_ = std::make_unique<QSocketNotifier>(read_end_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { RunQueue(); });
}

QtQueueWaker::~QtQueueWaker() {
  notifier_.reset();
  for (const int end : {read_end_, write_end_}) {
    if (end >= 0) {
      ::close(end);
    }
  }
}

void QtQueueWaker::Wake() const {
  const char byte = 1;
  // A full pipe already holds a wake-up that has not been taken yet: nothing is lost.
  [[maybe_unused]] const ssize_t written = ::write(write_end_, &byte, 1);
}

void QtQueueWaker::RunQueue() const {
  std::array<char, 256> bytes{};
  while (::read(read_end_, bytes.data(), bytes.size()) > 0) {
  }
  queue_.RunPosted();
}

}  // namespace tolvarine::ui
