#include "cli/settings_file.h"

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "cli/check_report.h"
#include "platform/utf8_path.h"
#include "platform/whole_file.h"

namespace tolvarine {
namespace {

// nlohmann's messages begin with "[json.exception.parse_error.101] "; the rest reads as a sentence.
std::string WithoutExceptionTag(const std::string& what) {
  const std::size_t end = what.starts_with('[') ? what.find("] ") : std::string::npos;
  return end == std::string::npos ? what : what.substr(end + 2);
}

// A backup is a few hundred bytes; anything this large is some other file.
constexpr std::size_t kLargestBackup = 1U << 20U;

std::string WithSystemWords(const std::string& said, const std::string& system_message) {
  return system_message.empty() ? said : said + " (" + system_message + ")";
}

// Why the file cannot be read, as the end of a sentence that begins with its name.
std::string ReadProblem(const platform::WholeFileRead& read) {
  using enum platform::FileProblem;
  switch (read.problem) {
    case None:
      break;
    case Missing:
      return "cannot be read: there is no such file";
    case Folder:
      return "is a folder, not a settings backup";
    case NotARegularFile:
      return "is not a file but a FIFO, a device or a socket; a settings backup is a file --save wrote";
    case TooLarge:
      return "is larger than 1 MiB, too large to be a settings backup";
    case NoPermission:
      return WithSystemWords("cannot be read: no permission", read.system_message);
    case Failed:
      return WithSystemWords("cannot be read", read.system_message);
  }
  return {};
}

std::string WriteProblem(const platform::WholeFileWrite& written) {
  using enum platform::FileProblem;
  switch (written.problem) {
    case None:
      break;
    case Folder:
      return "is a folder; --save needs a file's name";
    case Missing:
      return WithSystemWords("cannot be written: its folder does not exist", written.system_message);
    case NoPermission:
      return WithSystemWords("cannot be written: no permission", written.system_message);
    case NotARegularFile:
      return WithSystemWords("cannot be written: nothing reads it", written.system_message);
    case TooLarge:
    case Failed:
      return WithSystemWords("cannot be written", written.system_message);
  }
  return {};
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
  const platform::WholeFileRead read_file =
      platform::ReadWholeFile(platform::PathFromUtf8(path), kLargestBackup);
  if (read_file.problem != platform::FileProblem::None) {
    return {.error = path + " " + ReadProblem(read_file)};
  }
  nlohmann::ordered_json file;
  try {
    file = nlohmann::ordered_json::parse(read_file.text);
  } catch (const nlohmann::ordered_json::parse_error& error) {
    return {.error = path + " is not valid JSON: " + WithoutExceptionTag(error.what())};
  } catch (const nlohmann::ordered_json::exception& error) {
    // Valid JSON that no double holds, such as 1e400.
    return {.error = path + ": " + WithoutExceptionTag(error.what()) + "; no setting takes such a value"};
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

std::string SaveTargetProblem(const std::string& path) {
  const std::filesystem::path file = platform::PathFromUtf8(path);
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) {
    return path + " " + WriteProblem({.problem = platform::FileProblem::Folder});
  }
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  if (!std::filesystem::is_directory(folder, error)) {
    return path + " cannot be written: the folder " + platform::Utf8FromPath(folder) + " does not exist";
  }
  return {};
}

std::string WriteSettingsFile(const std::string& path, const std::string& text) {
  const platform::WholeFileWrite written = platform::ReplaceWholeFile(platform::PathFromUtf8(path), text);
  return written.Ok() ? std::string() : path + " " + WriteProblem(written);
}

}  // namespace tolvarine
