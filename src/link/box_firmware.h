#pragma once

#include <cstdint>

namespace tolvarine {

// What the program knows of the firmware in the box: its version and whether it answered the last time it
// was asked for it. An update's erase takes the firmware away until the update succeeds; a box that does not
// answer and has no record shows what a cut update leaves.
class BoxFirmware {
 public:
  // Three hexadecimal digits (0x704 for 7.04); 0 until first known.
  [[nodiscard]] std::int32_t Version() const { return version_; }
  [[nodiscard]] bool Answered() const { return answered_; }

  void RecordAnswer(std::int32_t version) {
    version_ = version;
    answered_ = true;
  }
  // Asked and not (yet) answered, or erased: the version stays the last one known.
  void RecordSilence() { answered_ = false; }
  // An update has put firmware back and restarted the box into it.
  void RecordRestored() { answered_ = true; }
  // The version the box is taken to run without asking it, as after an update of a known image.
  void AssumeVersion(std::int32_t version) { version_ = version; }

 private:
  std::int32_t version_ = 0;
  bool answered_ = false;
};

}  // namespace tolvarine
