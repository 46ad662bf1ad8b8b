#include "web/module/page_storage_files.h"

#include <cstddef>
#include <optional>

// The page's storage (web/page/visit.js); none of these waits.
#define TOLVARINE_PAGE_STORAGE(name) __attribute__((import_module("tolvarine_storage"), import_name(#name)))

extern "C" {
// The byte length of the text kept under the name, -1 when none is.
TOLVARINE_PAGE_STORAGE(length) int tolvarine_storage_length(const char* name, std::size_t name_length);
// Copies up to `length` bytes of the text kept under the name; answers how many.
TOLVARINE_PAGE_STORAGE(load)
int tolvarine_storage_load(const char* name, std::size_t name_length, char* text, std::size_t length);
// Keeps the text under the name (empty: removes it).
TOLVARINE_PAGE_STORAGE(store)
void tolvarine_storage_store(const char* name, std::size_t name_length, const char* text, std::size_t length);
}

#undef TOLVARINE_PAGE_STORAGE

namespace tolvarine::web {

std::string PageStorageFiles::Read(const std::filesystem::path& file) const {
  const std::string name = file.filename().string();
  const int length = tolvarine_storage_length(name.data(), name.size());
  if (length <= 0) {
    return {};
  }
  std::string text(static_cast<std::size_t>(length), '\0');
  const int copied = tolvarine_storage_load(name.data(), name.size(), text.data(), text.size());
  text.resize(static_cast<std::size_t>(copied < 0 ? 0 : copied));
  return text;
}

bool PageStorageFiles::Update(const std::filesystem::path& file, const Change& change) const {
  const std::optional<std::string> changed = change(Read(file));
  if (changed) {
    const std::string name = file.filename().string();
    tolvarine_storage_store(name.data(), name.size(), changed->data(), changed->size());
  }
  return true;
}

}  // namespace tolvarine::web
