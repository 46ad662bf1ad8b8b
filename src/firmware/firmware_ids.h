#pragma once

namespace tolvarine {

// The update's warning dialog and its result dialog.
inline constexpr int kUpdateWarningTemplate = 129;
inline constexpr int kUpdateResultTemplate = 132;

// The warning dialog's OK button: not the standard OK id, so that Enter (which goes to the default Cancel)
// never starts an update by accident.
inline constexpr int kUpdateWarningOkButton = 1046;
// The result dialog's line of text.
inline constexpr int kResultText = 1054;

}  // namespace tolvarine
