#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tolvarine::platform::windows {

// Buffers of the registry's port list, in the units RegEnumValueW counts: a value name of up to 255
// characters and its terminator, and up to 256 bytes of data.
inline constexpr std::uint32_t kValueNameChars = 256;
inline constexpr std::uint32_t kValueDataBytes = 256;

// The port name a value's data holds. The data is used as it is whatever the value's type: UTF-16 up to the
// first NUL, or all of it when it has none; an odd last byte is no character and is dropped.
std::string PortNameFromValueData(std::span<const std::uint8_t> data);

}  // namespace tolvarine::platform::windows
