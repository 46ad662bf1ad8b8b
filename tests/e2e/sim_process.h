#pragma once

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"

namespace tolvarine::e2e {

// tolvarine-sim in the background for one test, with the port path it printed first. Its path comes in as
// the compile definition TOLVARINE_SIM_PATH.
class Sim {
 public:
  // Generous: the simulator prints its port at once. The limit only keeps a fault from hanging the suite.
  static constexpr std::chrono::milliseconds kStartLimit{10'000};

  explicit Sim(std::vector<std::string> options = {}) : program_(Argv(std::move(options))) {
    if (program_.Started()) {
      port_ = program_.ReadLine(kStartLimit).value_or("");
    }
  }

  [[nodiscard]] const std::string& Port() const { return port_; }
  BackgroundProgram& Program() { return program_; }

 private:
  static std::vector<std::string> Argv(std::vector<std::string> options) {
    std::vector<std::string> argv{TOLVARINE_SIM_PATH};
    std::ranges::move(options, std::back_inserter(argv));
    return argv;
  }

  BackgroundProgram program_;
  std::string port_;
};

}  // namespace tolvarine::e2e
