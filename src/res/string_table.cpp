#include "res/string_table.h"

#include "res/resource_ids.h"

namespace tolvarine {

std::string LoadResourceString(int id) {
  switch (id) {
    case kAboutMenuString:
      return "&About Tolvarine Utility ...";
    case kCopyMessagesMenuString:
      return "Copy messages";
    default:
      return {};
  }
}

}  // namespace tolvarine
