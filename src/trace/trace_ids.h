#pragma once

namespace tolvarine {

// The capture dialog and the one control it talks to.
inline constexpr int kTraceCaptureTemplate = 131;
inline constexpr int kTraceMessageText = 1054;

}  // namespace tolvarine
