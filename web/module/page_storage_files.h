#pragma once

#include <filesystem>
#include <string>

#include "platform/shared_text_files.h"

namespace tolvarine::web {

// Small texts kept in the page's own storage in the browser (web/page/visit.js: localStorage), one under each
// file's name, so that they outlive the visit as a file outlives a desktop program's run. The browser keeps
// them per site and profile. A change runs from its read to its write without a wait in between, so no other
// script of the page comes between them; a full or refused storage keeps nothing new, silently.
class PageStorageFiles final : public platform::SharedTextFiles {
 public:
  [[nodiscard]] std::string Read(const std::filesystem::path& file) const override;
  bool Update(const std::filesystem::path& file, const Change& change) const override;
};

}  // namespace tolvarine::web
