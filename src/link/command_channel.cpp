#include "link/command_channel.h"

#include <algorithm>
#include <span>

#include "link/link_lines.h"
#include "link/serial_link.h"
#include "log/message_log.h"

namespace tolvarine {

CommandChannel::Sent CommandChannel::SendCommand(DeviceCommand code, const FrameArgs& args) {
  last_command_ = code;
  const std::size_t length = BuildFrame(code, args, frame_);
  if (length == 0) {
    return {.written = true, .expected_reply = 0};
  }
  const platform::IoResult written = link_.WritePort(std::span(frame_.data(), length));
  if (!written.ok) {
    link_.RecordFailure(LinkStatus::WriteError);
    return {.written = false, .expected_reply = 0};
  }
  if (written.count < length) {
    link_.RecordFailure(LinkStatus::ShortWrite);
  }
  return {.written = true,
          .expected_reply = static_cast<std::size_t>(std::max(0, ExpectedReplyLength(code)))};
}

int CommandChannel::Patience() const {
  switch (last_command_) {
    case DeviceCommand::FlashCrc:
      return 300;
    case DeviceCommand::FlashErase:
      return 30;
    default:
      return 10;
  }
}

std::size_t CommandChannel::ReadReply(std::size_t expected) {
  const int patience = Patience();
  // Every read asks for the whole chunk again, so a chunk can end up holding up to 2c - 1 bytes.
  std::array<std::uint8_t, 2 * kMaxChunk> chunk{};
  std::size_t total = 0;
  bool first_chunk = true;
  auto still_expected = static_cast<std::ptrdiff_t>(expected);
  while (still_expected > 0) {
    const std::size_t chunk_size = std::min(static_cast<std::size_t>(still_expected), kMaxChunk);
    std::size_t held = 0;
    for (int reads = 0; reads < patience && held < chunk_size; ++reads) {
      const platform::IoResult read = link_.ReadPort(std::span(chunk.data() + held, chunk_size));
      held += std::min(read.count, chunk_size);
    }
    if (held == 0) {
      break;
    }
    if (first_chunk) {
      std::copy_n(chunk.begin(), std::min(held, kReplyBufferSize), reply_buffer_.begin());
      first_chunk = false;
    }
    still_expected -= static_cast<std::ptrdiff_t>(held);
    total += held;
  }
  last_reply_length_ = total;
  return total;
}

CommandChannel::Sent CommandChannel::SendReportingFailure(DeviceCommand code, const FrameArgs& args) {
  const Sent sent = SendCommand(code, args);
  if (!sent.written) {
    log_.Line(link_lines::kWriteError);
  }
  return sent;
}

CommandChannel::Exchange CommandChannel::ExchangeFrame(DeviceCommand code, const FrameArgs& args,
                                                       AnswerRule answered) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const Sent sent = SendReportingFailure(code, args);
    if (!sent.written) {
      return Exchange::WriteFailure;
    }
    if (sent.expected_reply == 0) {
      return Exchange::Accepted;
    }
    if (answered(ReadReply(sent.expected_reply))) {
      return Exchange::Accepted;
    }
  }
  link_.RecordFailure(LinkStatus::NoReply);
  return Exchange::NoReply;
}

}  // namespace tolvarine
