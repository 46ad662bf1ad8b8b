#pragma once

#include <string>

namespace tolvarine {

// The program's string resources by id; empty for an id it does not have.
[[nodiscard]] std::string LoadResourceString(int id);

}  // namespace tolvarine
