#include "sim/settings_store.h"

#include <array>

namespace tolvarine::sim {

namespace {

struct ParameterEntry {
  std::uint8_t id = 0;
  std::int32_t factory_value = 0;
  int since_version = 0;  // the firmware that brought it; 0: every firmware has it
};

// The parameters and the firmware that brought each of them.
constexpr std::array<ParameterEntry, 18> kParameters{{
    {.id = 1, .factory_value = 1},                           // caller id
    {.id = 2, .factory_value = 0},                           // strong ringing
    {.id = 3, .factory_value = 1},                           // echo cancel
    {.id = 4, .factory_value = 5},                           // hook detection count: 50 ms
    {.id = 5, .factory_value = 190},                         // off-hook power: medium
    {.id = 6, .factory_value = 0},                           // dial tone after disconnection
    {.id = 7, .factory_value = 0},                           // reverse tip/ring after disconnection
    {.id = 8, .factory_value = 0},                           // dialing plan: with time-out
    {.id = 9, .factory_value = 0},                           // LED debug display
    {.id = 10, .factory_value = 1},                          // media audio
    {.id = 13, .factory_value = 2, .since_version = 0x206},  // MIC volume
    {.id = 14, .factory_value = 2, .since_version = 0x206},  // speaker volume
    {.id = 15, .factory_value = 0, .since_version = 0x300},  // robocall block
    {.id = 16, .factory_value = 0, .since_version = 0x301},  // DTMF tone command
    {.id = 17, .factory_value = 1, .since_version = 0x302},  // DTMF threshold: normal
    {.id = 18, .factory_value = 2, .since_version = 0x302},  // echo depth
    {.id = 19, .factory_value = 0, .since_version = 0x600},  // DTMF input scaling: auto
    {.id = 20, .factory_value = 0, .since_version = 0x621},  // rotary feature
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
