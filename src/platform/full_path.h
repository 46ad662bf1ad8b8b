#pragma once

#include <string>

namespace tolvarine::platform {

// A file's name as the user finds the file (UTF-8 both ways): the full path from the working folder where
// the system has one, else the name as it is (the web page's files are downloads named by it).
std::string FullPathOf(const std::string& name);

}  // namespace tolvarine::platform
