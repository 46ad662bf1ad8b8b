#pragma once

namespace tolvarine {

// Where the main window shows how far a long operation has come (the programming of an update).
class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;

  virtual void ShowProgress(int done, int total) = 0;
  virtual void HideProgress() = 0;
};

}  // namespace tolvarine
