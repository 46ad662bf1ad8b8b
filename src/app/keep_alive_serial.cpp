#include "app/keep_alive_serial.h"

namespace tolvarine {

template <typename Result, typename Call>
Result KeepAliveSerialPort::WhileAlive(Call call) {
  if (!keep_alive_.OnUiThread()) {
    return call();
  }
  Result result{};
  blocking_calls_.Run([&] { result = call(); }, [this] { keep_alive_.TickIfDue(); }, KeepAlive::kPoll);
  // Calls that each end quickly can still add up to a long wait, as a reply is read piece by piece.
  keep_alive_.TickIfDue();
  return result;
}

bool KeepAliveSerialPort::Flush() {
  return WhileAlive<bool>([this] { return port_->Flush(); });
}

platform::IoResult KeepAliveSerialPort::Read(std::span<std::uint8_t> buffer) {
  return WhileAlive<platform::IoResult>([this, buffer] { return port_->Read(buffer); });
}

platform::IoResult KeepAliveSerialPort::Write(std::span<const std::uint8_t> data,
                                              std::chrono::milliseconds wait) {
  return WhileAlive<platform::IoResult>([this, data, wait] { return port_->Write(data, wait); });
}

platform::OpenResult KeepAliveSerialDriver::Open(const std::string& device_path) {
  platform::OpenResult opened = driver_.Open(device_path);
  if (opened.port != nullptr) {
    opened.port = std::make_unique<KeepAliveSerialPort>(std::move(opened.port), keep_alive_);
  }
  return opened;
}

}  // namespace tolvarine
