#include "cli/settings_file.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/check_report.h"
#include "platform/utf8_path.h"

namespace tolvarine {
namespace {

// nlohmann's messages begin with "[json.exception.parse_error.101] "; the rest reads as a sentence.
std::string WithoutExceptionTag(const std::string& what) {
  const std::size_t end = what.starts_with('[') ? what.find("] ") : std::string::npos;
  return end == std::string::npos ? what : what.substr(end + 2);
}

}  // namespace

std::string SettingsFileText(const std::vector<SettingRow>& rows, std::int32_t firmware_version) {
  nlohmann::ordered_json settings = nlohmann::ordered_json::object();
  for (const SettingRow& row : rows) {
    if (row.value >= 0) {
      settings[std::string(row.field->cli_name)] = row.value;
    }
  }
  const nlohmann::ordered_json file = {{"firmware_version", cli::VersionText(firmware_version)},
                                       {"settings", std::move(settings)}};
  return file.dump(2) + "\n";
}

SettingsFileRead ReadSettingsFile(const std::string& path) {
  std::ifstream in(platform::PathFromUtf8(path), std::ios::binary);
  if (!in) {
    return {.error = path + ": cannot be read"};
  }
  nlohmann::ordered_json file;
  try {
    file = nlohmann::ordered_json::parse(in);
  } catch (const nlohmann::ordered_json::parse_error& error) {
    return {.error = path + " is not valid JSON: " + WithoutExceptionTag(error.what())};
  }
  if (!file.is_object() || !file.contains("settings") || !file["settings"].is_object()) {
    return {.error = path + " holds no \"settings\" object; it is not a settings backup"};
  }
  SettingsFileRead read;
  for (const auto& [name, value] : file["settings"].items()) {
    // Numbers as they were written ("2", "2.0", "1e9"); the setting's own rules judge them.
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    SettingChangeParse parsed = ParseSettingChange(name, text);
    if (!parsed.change) {
      return {.error = path + ": " + parsed.error};
    }
    parsed.change->left_when_disabled = true;
    read.changes.push_back(*parsed.change);
  }
  return read;
}

std::string WriteSettingsFile(const std::string& path, const std::string& text) {
  std::ofstream out(platform::PathFromUtf8(path), std::ios::binary | std::ios::trunc);
  if (!out || !(out << text) || !(out.flush())) {
    return path + ": cannot be written";
  }
  return {};
}

}  // namespace tolvarine
