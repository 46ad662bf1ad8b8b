#pragma once

#include <string_view>

namespace tolvarine::link_lines {

// The link's log lines, written by the link and by every command that talks to the box. They are the
// texts the box's owners and support staff know, byte for byte: the leading blanks, the runs of '!' and
// "creat" are meant.
inline constexpr std::string_view kWriteError = " Write COMM port error !!!!";
inline constexpr std::string_view kNoWriteEvent = " Writefile fail to creat event !!!!";
inline constexpr std::string_view kGetStateFailed = "    Error! in GetCommState()";
inline constexpr std::string_view kSetStateFailed = "    Error! in Setting DCB Structure";
inline constexpr std::string_view kTimeoutsFailed = "    Error! in Setting Time Outs";
inline constexpr std::string_view kEventMaskFailed = "    Error! in Setting CommMask";

}  // namespace tolvarine::link_lines
