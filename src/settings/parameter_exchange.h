#pragma once

#include <cstdint>
#include <optional>

#include "settings/parameter_id.h"

namespace tolvarine {

class DeviceSession;

// A reply whose value is the letters "SXSX" read as a little-endian number counts as a failed read, as it
// always has: a box whose value is exactly this cannot be told from a failure.
inline constexpr std::int32_t kParameterFailed = 0x58535853;
// What firmware without the DTMF threshold or the echo depth answers for them.
inline constexpr std::int32_t kParameterUnavailable = 0x12345678;

// Reads one parameter: up to five passes of two GetParameter frames, opening the port at the start of a pass
// when none is open. A reply of 1 to 9 bytes closes the port, so the next pass starts on fresh buffers.
// Returns the device value, or nothing when no pass brought one. ParameterSequence grows by one for every
// reply that brought a byte.
[[nodiscard]] std::optional<std::int32_t> ReadParameter(DeviceSession& session, ParameterId id);

// Writes one parameter's value byte: up to two SetParameter frames; any answer counts as acknowledged.
// Whether the box acknowledged it.
bool WriteParameter(DeviceSession& session, ParameterId id, std::uint8_t value);

}  // namespace tolvarine
