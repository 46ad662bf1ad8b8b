#pragma once

namespace tolvarine::web {

// The carried image reaches the module after the page has started (web/page/firmware.js fetches it while
// the user reads the main window). Returns once it is in place, waiting for it when it has not come yet:
// true when it is, false when the page could not have it (the page tells the user why).
[[nodiscard]] bool WaitForFirmwareImage();

}  // namespace tolvarine::web
