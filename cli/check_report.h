#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "device/device_check.h"

namespace tolvarine {
class DeviceSession;
struct FirmwareImage;
}  // namespace tolvarine

namespace tolvarine::cli {

// A firmware version as the log prints it: three hexadecimal digits, "704" for 7.04.
std::string VersionText(std::int32_t version);

// What Check Device came to, for scripts: the port the box was found on, the version read (null when none
// was), the carried image's version and whether the log advised an update.
nlohmann::ordered_json CheckReport(const DeviceSession& session, const CheckDeviceResult& check,
                                   const FirmwareImage& image);

}  // namespace tolvarine::cli
