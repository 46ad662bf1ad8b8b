#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/device_command.h"

namespace tolvarine {

class MessageLog;
class SerialLink;

// Frames out, replies in: writes a frame by its code and collects the reply with a patience that depends on
// the command. Keeps what the commands share between exchanges: the start of the last reply, the
// last command and the parameter sequence counter.
class CommandChannel {
 public:
  static constexpr std::size_t kReplyBufferSize = 128;
  static constexpr std::size_t kMaxChunk = 256;

  enum class Exchange { Accepted, WriteFailure, NoReply };

  // What SendCommand did: whether the frame went out, and how long a reply its code expects (0 for a code
  // that names no frame: nothing was sent and nothing is to be read).
  struct Sent {
    bool written = false;
    std::size_t expected_reply = 0;
  };

  CommandChannel(SerialLink& link, MessageLog& log) : link_(link), log_(log) {}

  // Builds and writes the frame. A frame not written sets WriteError; a short write sets ShortWrite and
  // still counts as written.
  Sent SendCommand(DeviceCommand code, const FrameArgs& args = {});
  // SendCommand, and " Write COMM port error !!!!" in the log when the frame was not written.
  Sent SendReportingFailure(DeviceCommand code, const FrameArgs& args = {});
  // Collects up to `expected` bytes in chunks of at most 256; the first chunk's first 128 bytes are kept.
  // Returns how many bytes arrived, 0 when none did.
  std::size_t ReadReply(std::size_t expected);

  // Whether an attempt's reply, by its length, ends the exchange.
  using AnswerRule = bool (*)(std::size_t received);
  static bool AnyByte(std::size_t received) { return received > 0; }

  // The two-attempt exchange every command uses: a frame that cannot be written fails at once
  // (" Write COMM port error !!!!"); a reply the rule accepts (by default: at least one byte) ends it; any
  // other attempt is made once more, and after the second the status becomes NoReply. LastReplyLength()
  // and LastReply() then tell what the last attempt received.
  Exchange ExchangeFrame(DeviceCommand code, const FrameArgs& args = {}, AnswerRule answered = AnyByte);

  // How many bytes the last ReadReply received, all chunks counted.
  [[nodiscard]] std::size_t LastReplyLength() const { return last_reply_length_; }
  // The kept bytes of the last reply: at most its first 128, none when nothing arrived. The buffer behind
  // it is never cleared, so this view is the only safe way to read a reply.
  [[nodiscard]] std::span<const std::uint8_t> LastReply() const {
    return std::span(reply_buffer_).first(std::min(last_reply_length_, reply_buffer_.size()));
  }
  // The whole buffer, leftovers of earlier replies included: only for the log line that has always shown
  // bytes at fixed places whatever the last reply's length.
  [[nodiscard]] const std::array<std::uint8_t, kReplyBufferSize>& ReplyBufferWithLeftovers() const {
    return reply_buffer_;
  }

  [[nodiscard]] DeviceCommand LastCommand() const { return last_command_; }

  // The parameter frames' sequence counter: it starts at 1 and grows by one for every answered parameter
  // frame; the frame carries its low byte.
  [[nodiscard]] std::uint32_t ParameterSequence() const { return parameter_sequence_; }
  std::uint32_t NextSequence() { return ++parameter_sequence_; }
  void StartSequenceAt(std::uint32_t sequence) { parameter_sequence_ = sequence; }

 private:
  [[nodiscard]] int Patience() const;

  SerialLink& link_;
  MessageLog& log_;
  FrameBuffer frame_{};
  std::size_t last_reply_length_ = 0;
  std::array<std::uint8_t, kReplyBufferSize> reply_buffer_{};
  DeviceCommand last_command_{};
  std::uint32_t parameter_sequence_ = 1;
};

}  // namespace tolvarine
