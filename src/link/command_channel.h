#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "link/device_command.h"

namespace tolvarine {

class MessageLog;
class SerialLink;

// Frames out, replies in: writes a frame by its code and collects the reply with a patience that depends on
// the command. Keeps what the commands share between exchanges: the start of the last reply, the
// last command and the parameter sequence counter.
class CommandChannel {
 public:
  // SendCommand's result when the frame was not written.
  static constexpr std::uint32_t WriteFailed = 0xFFFFF;
  static constexpr std::size_t kReplyBufferSize = 128;
  static constexpr std::size_t kMaxChunk = 256;

  enum class Exchange { Accepted, WriteFailure, NoReply };

  CommandChannel(SerialLink& link, MessageLog& log) : link_(link), log_(log) {}

  // Builds and writes the frame; returns the expected reply length, 0 for a code that names no frame, or
  // WriteFailed. A short write sets LinkStatus 5 and still returns the expected length.
  std::uint32_t SendCommand(DeviceCommand code, const FrameArgs& args = {});
  // Collects up to `expected` bytes in chunks of at most 256; the first chunk's first 128 bytes are kept in
  // ReplyBuffer. Returns how many bytes arrived, 0 when none did (ReplyBuffer is then untouched).
  std::size_t ReadReply(std::size_t expected);

  // The two-attempt exchange: a frame that cannot be written fails at once (" Write COMM port error !!!!"); a
  // frame answered by at least one byte is accepted; a frame answered by nothing is sent once more, and after
  // the second silence LinkStatus becomes 6.
  Exchange ExchangeFrame(DeviceCommand code, const FrameArgs& args = {});

  // How many bytes the last ReadReply received. ReplyBuffer is never cleared, so only its first
  // min(LastReplyLength(), 128) bytes belong to that reply.
  [[nodiscard]] std::size_t LastReplyLength() const { return last_reply_length_; }

  std::array<std::uint8_t, kReplyBufferSize> ReplyBuffer{};
  int LastCommand = 0;
  std::uint32_t ParameterSequence = 1;

 private:
  [[nodiscard]] int Patience() const;

  SerialLink& link_;
  MessageLog& log_;
  FrameBuffer frame_{};
  std::size_t last_reply_length_ = 0;
};

}  // namespace tolvarine
