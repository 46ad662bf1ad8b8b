#pragma once

#include <string>
#include <string_view>

#include "firmware/kept_text.h"

namespace tolvarine::web {

// A text kept in the page's own storage in the browser (web/page/tolvarine.js: localStorage) under a name,
// so that it outlives the visit as a file outlives a desktop program's run. The browser keeps it per site
// and profile; a full or refused storage keeps nothing new, silently.
class PageKeptText final : public KeptText {
 public:
  explicit PageKeptText(std::string name) : name_(std::move(name)) {}

  [[nodiscard]] std::string Load() const override;
  void Store(std::string_view text) override;

 private:
  std::string name_;
};

}  // namespace tolvarine::web
