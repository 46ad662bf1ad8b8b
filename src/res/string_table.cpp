#include "res/string_table.h"

#include "res/resource_ids.h"

namespace tolvarine {

std::string LoadResourceString(int id) {
  switch (id) {
    case kAboutMenuString:
      return "&About Tolvarine Utility ...";
    default:
      return {};
  }
}

}  // namespace tolvarine
