#pragma once

#include <cstdint>

namespace tolvarine {

// What stopping an update at this point would leave.
enum class UpdateStage : std::uint8_t {
  BoxIntact,           // nothing erased yet: the box still holds its firmware
  BoxWithoutFirmware,  // from the first erase until the update succeeds
};

// The user's wish to stop an update, as the program learns of it (a signal, a button). The update asks
// between frames and ends there when the answer is yes.
class UpdateStop {
 public:
  virtual ~UpdateStop() = default;

  [[nodiscard]] virtual bool StopNow(UpdateStage stage) = 0;
  // The box is checksumming its flash, which no frame of the program's can cut short, and the update is not
  // asked meanwhile (true), or that is over (false): a wish to stop that comes now is answered when it is.
  virtual void Verifying(bool /*under_way*/) {}
};

// The update's side of it: which stage the update has reached, and whether it was told to stop.
class StopCheck {
 public:
  explicit StopCheck(UpdateStop* stop) : stop_(stop) {}

  void FirmwareErased() { stage_ = UpdateStage::BoxWithoutFirmware; }
  // Asks once more unless the answer was yes already; the first yes holds.
  bool ShouldStop() {
    stopped_ = stopped_ || (stop_ != nullptr && stop_->StopNow(stage_));
    return stopped_;
  }
  void Verifying(bool under_way) {
    if (stop_ != nullptr) {
      stop_->Verifying(under_way);
    }
  }
  [[nodiscard]] bool Stopped() const { return stopped_; }
  [[nodiscard]] UpdateStage Stage() const { return stage_; }

 private:
  UpdateStop* stop_;
  UpdateStage stage_ = UpdateStage::BoxIntact;
  bool stopped_ = false;
};

}  // namespace tolvarine
