#include "sim/settings_store.h"

#include <array>

namespace tolvarine::sim {

namespace {

struct ParameterEntry {
  std::uint8_t id;
  int since_version;
  std::int32_t factory_value;
};

// The parameters and the firmware that brought each of them.
constexpr std::array<ParameterEntry, 18> kParameters{{
    {1, 0, 1},       // caller id
    {2, 0, 0},       // strong ringing
    {3, 0, 1},       // echo cancel
    {4, 0, 5},       // hook detection count: 50 ms
    {5, 0, 190},     // off-hook power: medium
    {6, 0, 0},       // dial tone after disconnection
    {7, 0, 0},       // reverse tip/ring after disconnection
    {8, 0, 0},       // dialing plan: with time-out
    {9, 0, 0},       // LED debug display
    {10, 0, 1},      // media audio
    {13, 0x206, 2},  // MIC volume
    {14, 0x206, 2},  // speaker volume
    {15, 0x300, 0},  // robocall block
    {16, 0x301, 0},  // DTMF tone command
    {17, 0x302, 1},  // DTMF threshold: normal
    {18, 0x302, 2},  // echo depth
    {19, 0x600, 0},  // DTMF input scaling: auto
    {20, 0x621, 0},  // rotary feature
}};

constexpr std::uint8_t kHookCount = 4;
constexpr std::uint8_t kOffHookPower = 5;
constexpr std::array<std::int32_t, 4> kHookCountByPosition{3, 5, 7, 10};
// Indexed by the code the program writes: 0 high, 1 medium, 2 low, 3 strong, 4 strongest.
constexpr std::array<std::int32_t, 5> kOffHookLevelByCode{150, 190, 225, 95, 80};

const ParameterEntry* Find(std::uint8_t id) {
  for (const auto& entry : kParameters) {
    if (entry.id == id) {
      return &entry;
    }
  }
  return nullptr;
}

bool Has(std::uint8_t id, int firmware_version) {
  const ParameterEntry* entry = Find(id);
  return entry != nullptr && firmware_version >= entry->since_version;
}

}  // namespace

SettingsStore::SettingsStore() {
  for (const auto& entry : kParameters) {
    values_[entry.id] = entry.factory_value;
  }
}

std::optional<int> SettingsStore::AvailableSince(std::uint8_t id) {
  const ParameterEntry* entry = Find(id);
  return entry ? std::optional<int>(entry->since_version) : std::nullopt;
}

std::optional<std::int32_t> SettingsStore::Value(std::uint8_t id) const {
  const auto it = values_.find(id);
  return it == values_.end() ? std::nullopt : std::optional<std::int32_t>(it->second);
}

void SettingsStore::SetValue(std::uint8_t id, std::int32_t value) {
  if (Find(id) != nullptr) {
    values_[id] = value;
  }
}

std::int32_t SettingsStore::Answer(std::uint8_t id, int firmware_version) const {
  return Has(id, firmware_version) ? values_.at(id) : kParameterUnavailable;
}

void SettingsStore::Write(std::uint8_t id, std::uint8_t value, int firmware_version) {
  if (!Has(id, firmware_version)) {
    return;
  }
  std::int32_t stored = value;
  if (id == kHookCount && value < kHookCountByPosition.size()) {
    stored = kHookCountByPosition[value];
  } else if (id == kOffHookPower && value < kOffHookLevelByCode.size()) {
    stored = kOffHookLevelByCode[value];
  }
  values_[id] = stored;
}

}  // namespace tolvarine::sim
