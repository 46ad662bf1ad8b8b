#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/dialog_template.h"

namespace tolvarine::ui {

// A template in the binary form Windows' dialog manager takes (DLGTEMPLATEEX and its items), built in memory:
// positions stay in dialog units, so the dialog manager lays the dialog out in its own font's units. The
// window is made hidden; its host shows it once the dialog has set it up.
class DialogTemplateImage {
 public:
  explicit DialogTemplateImage(const DialogTemplate& dialog_template);

  // DWORD-aligned, as the dialog manager reads it.
  [[nodiscard]] const void* Data() const { return words_.data(); }

  // Whether a hidden label with the control's accessible name comes before it among the dialog's children:
  // screen readers name a control without a text of its own by the static before it.
  [[nodiscard]] static bool HasNameLabel(const ControlTemplate& control);

 private:
  void AddDialogHeader(const DialogTemplate& dialog_template, std::size_t item_count);
  void AddControl(const ControlTemplate& control);
  void AddWord(std::uint16_t word);
  void AddDword(std::uint32_t dword);
  void AddText(const std::wstring& text);
  void AlignToDword();

  std::vector<std::uint16_t> words_;
};

}  // namespace tolvarine::ui
