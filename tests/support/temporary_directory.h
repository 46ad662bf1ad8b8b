#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace tolvarine::test_support {

// A directory of the test's own under the system's temporary directory, removed with everything in it.
class TemporaryDirectory {
 public:
  // A fresh name is taken by creating it, which fails when it exists: no other test can share it.
  TemporaryDirectory() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path candidate =
          std::filesystem::temp_directory_path() / ("tolvarine-test-" + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) {
        path_ = candidate;
        return;
      }
    }
    ADD_FAILURE() << "cannot make a temporary directory";
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A temporary directory that is the working directory while it lives, for what writes files by a relative
// name (the trace file); the working directory is given back before the directory goes.
class TemporaryWorkingDirectory {
 public:
  TemporaryWorkingDirectory() : home_(std::filesystem::current_path()) {
    if (!directory_.Path().empty()) {
      std::filesystem::current_path(directory_.Path());
    }
  }
  ~TemporaryWorkingDirectory() { std::filesystem::current_path(home_); }
  TemporaryWorkingDirectory(const TemporaryWorkingDirectory&) = delete;
  TemporaryWorkingDirectory& operator=(const TemporaryWorkingDirectory&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return directory_.Path(); }

 private:
  std::filesystem::path home_;
  TemporaryDirectory directory_;
};

}  // namespace tolvarine::test_support
