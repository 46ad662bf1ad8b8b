#include "settings/parameter_exchange.h"

#include <algorithm>
#include <optional>
#include <span>

#include "link/device_session.h"

namespace tolvarine {
namespace {

constexpr int kReadPasses = 5;
constexpr std::size_t kReplyLength = 10;
// Offsets in a GetParameter reply, from its "XS".
constexpr std::size_t kLengthOffset = 2;
constexpr std::uint8_t kReplyLengthByte = 0x07;
constexpr std::size_t kMarkerOffset = 4;
constexpr std::uint8_t kReplyMarker = 0xEE;
constexpr std::size_t kValueOffset = 6;

FrameArgs ParameterFrame(const CommandChannel& channel, ParameterId id, std::uint8_t value = 0) {
  return {.sequence = static_cast<std::uint8_t>(channel.ParameterSequence()),
          .parameter_id = static_cast<std::uint8_t>(id),
          .value = value};
}

// The value of the reply at the first "XS" in the bytes received, when that reply passes; later pairs are not
// tried, so stray bytes before a good reply do no harm but a bad reply hides a good one after it.
std::optional<std::int32_t> DecodeParameterReply(std::span<const std::uint8_t> received) {
  for (std::size_t p = 0; p + 1 < received.size(); ++p) {
    if (received[p] != 'X' || received[p + 1] != 'S') {
      continue;
    }
    if (p + kValueOffset + 3 >= received.size() || received[p + kLengthOffset] != kReplyLengthByte ||
        received[p + kMarkerOffset] != kReplyMarker) {
      return std::nullopt;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      value |= static_cast<std::uint32_t>(received[p + kValueOffset + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(value);
  }
  return std::nullopt;
}

// One pass of ReadParameter: the two-attempt exchange and the judgement of what came back.
std::optional<std::int32_t> ReadPass(DeviceSession& session, ParameterId id) {
  session.EnsurePortOpen();
  CommandChannel& channel = session.Channel();
  if (channel.ExchangeFrame(DeviceCommand::GetParameter, ParameterFrame(channel, id)) !=
      CommandChannel::Exchange::Accepted) {
    return std::nullopt;
  }
  channel.NextSequence();
  const std::size_t received = channel.LastReplyLength();
  if (received < kReplyLength) {
    session.Link().ClosePort();
    return std::nullopt;
  }
  // Only this reply's bytes: the reply buffer is never cleared, and what lies beyond them is an older
  // reply's.
  const std::optional<std::int32_t> value = DecodeParameterReply(channel.LastReply());
  if (value == kParameterFailed) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<std::int32_t> ReadParameter(DeviceSession& session, ParameterId id) {
  std::optional<std::int32_t> result;
  for (int pass = 0; pass < kReadPasses && !result; ++pass) {
    result = ReadPass(session, id);
  }
  return result;
}

bool WriteParameter(DeviceSession& session, ParameterId id, std::uint8_t value) {
  session.EnsurePortOpen();
  CommandChannel& channel = session.Channel();
  if (channel.ExchangeFrame(DeviceCommand::SetParameter, ParameterFrame(channel, id, value)) !=
      CommandChannel::Exchange::Accepted) {
    return false;
  }
  channel.NextSequence();
  return true;
}

}  // namespace tolvarine
