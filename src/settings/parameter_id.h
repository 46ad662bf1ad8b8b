#pragma once

#include <cstdint>

namespace tolvarine {

// The box's numbers for its user settings, as the "XS" frames carry them. Ids 11 and 12 are not used.
enum class ParameterId : std::uint8_t {
  CallerId = 1,
  StrongRinging = 2,
  EchoCancel = 3,
  HookCount = 4,
  OffHookPower = 5,
  DialtoneAfterDisconnect = 6,
  ReverseAfterDisconnect = 7,
  DialPlan = 8,
  LedDebug = 9,
  MediaAudio = 10,
  MicVolume = 13,
  SpeakerVolume = 14,
  RobocallBlock = 15,
  DtmfToneCommand = 16,
  DtmfThreshold = 17,
  EchoDepth = 18,
  DtmfInputScaling = 19,
  RotaryFeature = 20,
};

}  // namespace tolvarine
