#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
  // A restored backup's change: a control the dialog keeps disabled on this firmware is left as it is, with
  // a note, where a change asked for by name fails the run.
  bool left_when_disabled = false;
};

struct SettingChangeParse {
  std::optional<SettingChange> change;
  std::string error;  // why there is none: the setting is unknown, or the value is none it can hold
};

// What the command line asks of the settings dialog: Set to Default first, then the changes. Any of them
// ends the dialog with OK, and so does a restored backup even when it changes nothing; none ends it with
// Cancel.
struct SettingsRequest {
  bool defaults = false;
  std::vector<SettingChange> changes;
  bool restoring = false;

  [[nodiscard]] bool EndsWithOk() const { return defaults || restoring || !changes.empty(); }
};

struct SettingsRequestParse {
  std::optional<SettingsRequest> request;
  std::string error;  // why there is none: a usage error
};

// Parses FIELD=VALUE assignments. FIELD is a setting's command-line name (callerid,
// offhook_pwr_index, ...); VALUE is 0 or 1 for a check box, and a position or an item's text (in any case)
// for a list. Anything the dialog could not hold is refused.
SettingsRequestParse ParseSettingsRequest(std::span<const std::string> assignments, bool defaults);
// One setting's change by its command-line name and value text, as FIELD=VALUE gives them.
SettingChangeParse ParseSettingChange(std::string_view name, std::string_view text);

// One of the eighteen settings as the open dialog shows it.
struct SettingRow {
  const ParameterField* field = nullptr;
  std::int32_t value = 0;  // what its member would take on OK; -1 for a list showing no selection
  std::string shown;       // the control's text: "[x] Caller ID", "Off-Hook Power: Strongest"
  bool enabled = true;     // whether the user can change it on this firmware
};
std::vector<SettingRow> ReadSettingRows(const ui::DialogWindow& dialog);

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
  // Sees the settings as the dialog opened with them, before any change; false cancels the dialog (Error()
  // then says why).
  using ShownCheck = std::function<bool(const std::vector<SettingRow>& rows, std::string& error)>;

  SettingsScript(SettingsRequest request, LineSink print, ShownCheck shown = nullptr)
      : request_(std::move(request)), print_(std::move(print)), shown_(std::move(shown)) {}

  void operator()(ui::HeadlessDialog& dialog);

  [[nodiscard]] const std::string& Error() const { return error_; }
  // What was left undone without failing the run (a restored setting the firmware keeps disabled).
  [[nodiscard]] const std::vector<std::string>& Notes() const { return notes_; }

 private:
  bool Apply(ui::HeadlessDialog& dialog, const SettingChange& change);

  SettingsRequest request_;
  LineSink print_;
  ShownCheck shown_;
  std::string error_;
  std::vector<std::string> notes_;
};

}  // namespace tolvarine
