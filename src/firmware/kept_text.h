#pragma once

#include <string>
#include <string_view>

namespace tolvarine {

// Where a small text outlives one run of the program: a file of the user's state directory on a desktop, the
// browser's storage on a web page. Each program chooses its own; the rules of what is kept are the caller's.
class KeptText {
 public:
  virtual ~KeptText() = default;

  // What was kept; empty when nothing is, or when it cannot be read.
  [[nodiscard]] virtual std::string Load() const = 0;
  // Keeps `text` in place of what was kept, whole or not at all (empty: keeps nothing). A failure is
  // silent: what was kept before stays.
  virtual void Store(std::string_view text) = 0;
};

}  // namespace tolvarine
