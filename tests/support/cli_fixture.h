#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_runner.h"
#include "sim/sim_bench.h"

namespace tolvarine::test_support {

// tolvarine-cli run on a simulated machine with a box on COM5, which the port list names; what it writes to
// standard output and standard error is kept.
class CliOnSimulatedBox : public ::testing::Test {
 protected:
  explicit CliOnSimulatedBox(sim::BoxConfig config = {},
                             const sim::PortNaming& naming = sim::HostPortNaming())
      : sim_(std::move(config), "COM5", naming) {}

  // Runs the program with these arguments (without the program's name) and answers its exit code.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "tolvarine-cli");
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
      argv.push_back(arg.c_str());
    }
    platform::SystemParts platform{.driver = sim_.driver,
                                   .registry = sim_.registry,
                                   .clock = sim_.clock,
                                   .state_directory = state_directory_,
                                   .shared_files = shared_files_};
    return cli::RunCli(static_cast<int>(argv.size()), argv.data(), platform, out_, err_);
  }

  [[nodiscard]] std::vector<std::string> OutLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out_.str());
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }

  sim::SimulatedSetup sim_;
  // Where the runs keep the box's address; nowhere unless a test says.
  const platform::StateDirectory* state_directory_ = nullptr;
  const platform::SharedTextFiles* shared_files_ = nullptr;
  std::ostringstream out_;
  std::ostringstream err_;
};

// Standard input comes from /dev/null while it lives, as a script has it: no terminal to ask or to press
// Enter at, whoever runs the test.
class StandardInputFromNull {
 public:
  StandardInputFromNull() : saved_(::dup(STDIN_FILENO)) {
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, STDIN_FILENO);
    ::close(null);
  }
  ~StandardInputFromNull() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }
  StandardInputFromNull(const StandardInputFromNull&) = delete;
  StandardInputFromNull& operator=(const StandardInputFromNull&) = delete;

 private:
  int saved_;
};

}  // namespace tolvarine::test_support
