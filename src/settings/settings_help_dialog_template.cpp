#include <array>

#include "settings/settings_ids.h"
#include "settings/settings_templates.h"

namespace tolvarine {
namespace {

// One group per setting, in the order the settings dialog shows them: a heading, explanation lines indented
// by five blanks, and a separator of four blanks.
constexpr std::array<std::string_view, 72> kHelpLines{
    "Caller ID: ",
    "     Enable analog phone Caller ID function. ",
    "    ",
    "Echo Cancel: ",
    "     Enable acoustic echo cancel function. ",
    "    ",
    "Echo Depth Control: ",
    "     Select Echo Depth. Higher value with stronger ",
    "     Echo compression.",
    "    ",
    "Media Audio: ",
    "     Connected to media audio. When enabled, ",
    "     all media audio will go through analog phone.",
    "    ",
    "Dialtone after disconnection: ",
    "     Play dialtone when call is disconnected. ",
    "    ",
    "Reverse Tip/Ring after disconnection: ",
    "     Reverse Tip/Ring when call is disconnected. ",
    "     It will stop answer machine recordings afterh the call",
    "     is disconnected. ",
    "    ",
    "Strong Ringing Voltage: ",
    "     Higher ringing power for multiple phones. ",
    "    ",
    "LED debug display: ",
    "     Extra debugging LED display mode. ",
    "    ",
    "Robocall Block: ",
    "     Robocall blocking. Ask command before ringing. ",
    "     The function may not work with iPhone. ",
    "    ",
    "Rotary Feature: ",
    "     Features for Rotary Phone ",
    "     '1111' enable Siri or Google Voice. ",
    "     5 seconds to dialing independs of calling number length. ",
    "    ",
    "DTMF Tone Command: ",
    "     Send out DTMF tone command during ongoing call. ",
    "    ",
    "DTMF Threshold: ",
    "     Set DTMF detection threshold during ongoing call. ",
    "     Lower the threshold for easier DTMF tone detection.",
    "    ",
    "Dialing Plan: ",
    "     With timeout    : Place call after 10 secs of idle time.",
    "     Without timeout : No timeout to place the call.",
    "     # key           : Only press # key will place the call.",
    "    ",
    "Off-Hook Power: ",
    "     Set off-hook power setting. ",
    "     Lower power with better noise reduction. ",
    "    ",
    "Hook Detection Speed: ",
    "     Speed to detect hook status. Slows the speed to avoid",
    "     false off-hook detection during ringing.",
    "    ",
    "MIC Volume: ",
    "     Set analog phone microphone volume.",
    "     Higher the value, louder the sound.",
    "    ",
    "SPEAKER Volume: ",
    "     Set analog phone speaker volume. ",
    "     Higher the value, louder the sound.",
    "    ",
    "DTMF Input Scaling: ",
    "     Set DTMF detection input scaling value. ",
    "     Auto    : Automatically.",
    "     Low     : Lower scaling.",
    "     Medium  : Medium scaling.",
    "     High    : High scaling.",
    "    ",
};

}  // namespace

std::span<const std::string_view> SettingsHelpLines() {
  return kHelpLines;
}

const ui::DialogTemplate& SettingsHelpTemplate() {
  using ui::ControlKind;
  static const ui::DialogTemplate kDialogTemplate{
      .id = kSettingsHelpTemplate,
      .caption = "Help",
      .width = 234,
      .height = 166,
      .style = {.system_menu = true},
      .controls = {
          {.id = ui::kIdOk, .kind = ControlKind::DefaultPushButton, .text = "OK", .rect = {100, 145, 50, 14}},
          // Read and scrolled only: its lines cannot be selected.
          {.id = kHelpTextList,
           .kind = ControlKind::ListBox,
           .rect = {7, 7, 220, 137},
           .style = {.no_selection = true}},
      }};
  return kDialogTemplate;
}

}  // namespace tolvarine
