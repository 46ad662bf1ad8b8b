#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "settings/parameter_block.h"

namespace tolvarine {

namespace ui {
class DialogWindow;
class HeadlessDialog;
}  // namespace ui

// One setting to change: the field and the value its dialog member is to hold (0 or 1 for a check box, the
// list position for a list).
struct SettingChange {
  const ParameterField* field = nullptr;
  std::int32_t value = 0;
};

// What the command line asks of the settings dialog: Set to Default first, then the changes. Any of them
// ends the dialog with OK; none ends it with Cancel.
struct SettingsRequest {
  bool defaults = false;
  std::vector<SettingChange> changes;

  [[nodiscard]] bool EndsWithOk() const { return defaults || !changes.empty(); }
};

struct SettingsRequestParse {
  std::optional<SettingsRequest> request;
  std::string error;  // why there is none: a usage error
};

// Parses FIELD=VALUE assignments. FIELD is a setting's command-line name (callerid,
// offhook_pwr_index, ...); VALUE is 0 or 1 for a check box, and a position or an item's text (in any case)
// for a list. Anything the dialog could not hold is refused.
SettingsRequestParse ParseSettingsRequest(std::span<const std::string> assignments, bool defaults);

// The eighteen settings as the open settings dialog shows them, one line each in the block's order: the
// field, the value its member would take on OK, and the control's text ("[x] Caller ID",
// "Off-Hook Power: Strongest"), with " (disabled)" for a control the user cannot change.
std::vector<std::string> DescribeSettings(const ui::DialogWindow& dialog);

// Plays the user of the settings dialog for the command line: reports what the dialog shows, then applies the
// request through the controls as a person would, and presses OK or Cancel. A change to a control the box's
// firmware keeps disabled cannot be made: the dialog is cancelled and Error() says why.
class SettingsScript {
 public:
  using LineSink = std::function<void(const std::string& line)>;

  SettingsScript(SettingsRequest request, LineSink print)
      : request_(std::move(request)), print_(std::move(print)) {}

  void operator()(ui::HeadlessDialog& dialog);

  [[nodiscard]] const std::string& Error() const { return error_; }

 private:
  bool Apply(ui::HeadlessDialog& dialog, const SettingChange& change);

  SettingsRequest request_;
  LineSink print_;
  std::string error_;
};

}  // namespace tolvarine
