// Reading and writing one setting, the box's replies from the input; the first byte picks the setting.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "session_on_fuzzed_box.h"
#include "settings/parameter_exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const auto id = static_cast<tolvarine::ParameterId>(data[0]);
  tolvarine::fuzz::SessionOnFuzzedBox box(std::span(data + 1, size - 1));
  const std::optional<std::int32_t> value = tolvarine::ReadParameter(box.session, id);
  static_cast<void>(tolvarine::WriteParameter(box.session, id, static_cast<std::uint8_t>(value.value_or(0))));
  return 0;
}
