#pragma once

#include <cstdint>

#include "ui/dialog_template.h"

namespace tolvarine::ui {

// How the dialog layer's kinds and styles read as Windows window classes and style bits.
struct Win32ControlClass {
  // A predefined class by its atom (0x0080 button to 0x0085 combo box), or 0 with `name` set.
  std::uint16_t atom = 0;
  const wchar_t* name = nullptr;
};

[[nodiscard]] Win32ControlClass ControlClassOf(ControlKind kind);
[[nodiscard]] std::uint32_t ControlStyleOf(const ControlTemplate& control);
[[nodiscard]] std::uint32_t DialogStyleOf(const DialogStyle& style);
[[nodiscard]] std::uint32_t DialogExtendedStyleOf(const DialogStyle& style);

}  // namespace tolvarine::ui
