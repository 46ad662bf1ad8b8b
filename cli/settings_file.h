#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/settings_script.h"

namespace tolvarine {

// A backup of the box's settings, as JSON:
//   {"firmware_version": "600", "settings": {"a2dp": 1, "aec": 1, ..., "dtmfis_op_index": 0}}
// Values are what the dialog's members hold (0 or 1 for a check box, the list position for a list). A list
// that shows no selection has nothing to restore and is left out.
std::string SettingsFileText(const std::vector<SettingRow>& rows, std::int32_t firmware_version);

struct SettingsFileRead {
  std::vector<SettingChange> changes;  // in the file's order, each one left alone where the dialog keeps it
                                       // disabled
  std::string error;                   // why the file cannot be applied, naming the file; empty when it can
};

// Reads a backup and checks it whole before anything is sent: valid JSON with a "settings" object whose
// names are settings and whose values the dialog can hold (a number, or a list item's text as --set takes).
// Fields the file leaves out stay as they are. Paths are UTF-8.
SettingsFileRead ReadSettingsFile(const std::string& path);

// Why a backup could not be written to `path` at all (a folder, a folder that does not exist), found before
// the box is touched; empty when it may be.
std::string SaveTargetProblem(const std::string& path);

// Writes a backup whole, or leaves the file as it was; the reason it could not, or empty.
std::string WriteSettingsFile(const std::string& path, const std::string& text);

}  // namespace tolvarine
