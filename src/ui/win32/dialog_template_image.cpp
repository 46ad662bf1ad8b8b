#include "ui/win32/dialog_template_image.h"

#include <algorithm>
#include <charconv>

#include "platform/windows/wide_text.h"
#include "ui/accessible_name.h"
#include "ui/win32/control_styles.h"

namespace tolvarine::ui {
namespace {

constexpr std::uint16_t kExtendedTemplateVersion = 1;
constexpr std::uint16_t kExtendedTemplateSignature = 0xFFFF;
constexpr std::uint16_t kOrdinalMarker = 0xFFFF;
constexpr std::uint16_t kNormalWeight = 400;
constexpr std::uint8_t kDefaultCharset = 1;

std::uint16_t Unsigned16(int value) {
  return static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
}

}  // namespace

DialogTemplateImage::DialogTemplateImage(const DialogTemplate& dialog_template) {
  const auto labels = std::ranges::count_if(dialog_template.controls, &DialogTemplateImage::HasNameLabel);
  AddDialogHeader(dialog_template, dialog_template.controls.size() + static_cast<std::size_t>(labels));
  for (const ControlTemplate& control : dialog_template.controls) {
    if (HasNameLabel(control)) {
      AddControl({.kind = ControlKind::StaticText,
                  .text = AccessibleName(dialog_template, control),
                  .style = {.hidden = true, .no_prefix = true}});
    }
    AddControl(control);
  }
}

bool DialogTemplateImage::HasNameLabel(const ControlTemplate& control) {
  // An icon is a static itself, named by nothing before it.
  return !ShowsOwnText(control.kind) && control.kind != ControlKind::Icon;
}

void DialogTemplateImage::AddDialogHeader(const DialogTemplate& dialog_template, std::size_t item_count) {
  AddWord(kExtendedTemplateVersion);
  AddWord(kExtendedTemplateSignature);
  AddDword(0);  // help id
  AddDword(DialogExtendedStyleOf(dialog_template.style));
  AddDword(DialogStyleOf(dialog_template.style));
  AddWord(static_cast<std::uint16_t>(item_count));
  AddWord(0);  // x and y: the dialog centres itself
  AddWord(0);
  AddWord(Unsigned16(dialog_template.width));
  AddWord(Unsigned16(dialog_template.height));
  AddWord(0);  // no menu
  AddWord(0);  // the dialog manager's own window class
  AddText(platform::windows::WideFromUtf8(dialog_template.caption));
  AddWord(Unsigned16(dialog_template.font_points));
  AddWord(kNormalWeight);
  words_.push_back(kDefaultCharset << 8U);  // italic 0 in the low byte, the character set in the high one
  AddText(platform::windows::WideFromUtf8(dialog_template.font_face));
}

void DialogTemplateImage::AddControl(const ControlTemplate& control) {
  AlignToDword();
  AddDword(0);  // help id
  AddDword(0);  // extended style
  AddDword(ControlStyleOf(control));
  AddWord(Unsigned16(control.rect.x));
  AddWord(Unsigned16(control.rect.y));
  AddWord(Unsigned16(control.rect.width));
  AddWord(Unsigned16(control.rect.height));
  AddDword(static_cast<std::uint32_t>(control.id));
  const Win32ControlClass window_class = ControlClassOf(control.kind);
  if (window_class.atom != 0) {
    AddWord(kOrdinalMarker);
    AddWord(window_class.atom);
  } else {
    AddText(window_class.name);
  }
  if (control.kind == ControlKind::Icon) {
    // An icon static names its icon resource by number.
    int icon_id = 0;
    std::from_chars(control.text.data(), control.text.data() + control.text.size(), icon_id);
    AddWord(kOrdinalMarker);
    AddWord(static_cast<std::uint16_t>(icon_id));
  } else {
    AddText(platform::windows::WideFromUtf8(control.text));
  }
  AddWord(0);  // no creation data
}

void DialogTemplateImage::AddWord(std::uint16_t word) {
  words_.push_back(word);
}

void DialogTemplateImage::AddDword(std::uint32_t dword) {
  // Little-endian, as everything Windows runs on.
  words_.push_back(static_cast<std::uint16_t>(dword & 0xFFFFU));
  words_.push_back(static_cast<std::uint16_t>(dword >> 16U));
}

void DialogTemplateImage::AddText(const std::wstring& text) {
  for (const wchar_t c : text) {
    words_.push_back(static_cast<std::uint16_t>(c));
  }
  words_.push_back(0);
}

void DialogTemplateImage::AlignToDword() {
  if (words_.size() % 2 != 0) {
    words_.push_back(0);
  }
}

}  // namespace tolvarine::ui
