#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace tolvarine::sim {

// What the firmware answers for a parameter it does not have.
inline constexpr std::int32_t kParameterUnavailable = 0x12345678;

// The application firmware's settings, one signed 32-bit value per parameter id (1 to 20; 11 and 12 unused).
// Which ids a firmware has depends on its version. Two settings are written as list positions but kept as
// what the hardware uses: the hook detection count (3, 5, 7, 10) and the off-hook power level
// (225, 190, 150, 95, 80), so a value written and read back shows the same setting.
class SettingsStore {
 public:
  SettingsStore();  // factory defaults

  // The firmware version from which a parameter exists, or nullopt for an id no firmware has.
  static std::optional<int> AvailableSince(std::uint8_t id);

  // The stored value, whatever the firmware version; nullopt for an unknown id.
  [[nodiscard]] std::optional<std::int32_t> Value(std::uint8_t id) const;
  // Sets a stored value directly (test set-up): any 32-bit value, "SXSX" and the like included.
  void SetValue(std::uint8_t id, std::int32_t value);

  // The value that firmware of this version reports for the id.
  [[nodiscard]] std::int32_t Answer(std::uint8_t id, int firmware_version) const;
  // A SetParameter frame's value byte; ignored for ids the firmware lacks.
  void Write(std::uint8_t id, std::uint8_t value, int firmware_version);

 private:
  std::map<std::uint8_t, std::int32_t> values_;
};

}  // namespace tolvarine::sim
