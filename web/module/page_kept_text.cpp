#include "web/module/page_kept_text.h"

#include <cstddef>
#include <cstdint>

// The page's storage (web/page/tolvarine.js); none of these waits.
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

std::string PageKeptText::Load() const {
  const int length = tolvarine_storage_length(name_.data(), name_.size());
  if (length <= 0) {
    return {};
  }
  std::string text(static_cast<std::size_t>(length), '\0');
  const int copied = tolvarine_storage_load(name_.data(), name_.size(), text.data(), text.size());
  text.resize(static_cast<std::size_t>(copied < 0 ? 0 : copied));
  return text;
}

void PageKeptText::Store(std::string_view text) {
  tolvarine_storage_store(name_.data(), name_.size(), text.data(), text.size());
}

}  // namespace tolvarine::web
