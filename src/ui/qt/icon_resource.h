#pragma once

#include <QIcon>

namespace tolvarine::ui {

// Icon resource `id` in every size the program carries (the PNGs under :/icons/<id>/); null when it has none.
[[nodiscard]] QIcon IconResource(int id);

}  // namespace tolvarine::ui
