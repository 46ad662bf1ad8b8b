#include "cli/check_report.h"

#include <cstdio>

#include "firmware/firmware_image.h"
#include "link/device_session.h"

namespace tolvarine::cli {

std::string VersionText(std::int32_t version) {
  char text[16];
  std::snprintf(text, sizeof text, "%03X", static_cast<unsigned>(version));
  return text;
}

nlohmann::ordered_json CheckReport(const DeviceSession& session, const CheckDeviceResult& check,
                                   const FirmwareImage& image) {
  nlohmann::ordered_json report = {{"found", check.Found()},
                                   {"port", nullptr},
                                   {"firmware_version", nullptr},
                                   {"carried_version", VersionText(image.image_version)},
                                   {"update_advised", nullptr}};
  if (!check.Found()) {
    return report;
  }
  report["port"] = session.Link().PortName();
  if (check.outcome == CheckOutcome::VersionRead) {
    report["firmware_version"] = VersionText(session.Firmware().Version());
  }
  report["update_advised"] = check.update_advised;
  return report;
}

}  // namespace tolvarine::cli
