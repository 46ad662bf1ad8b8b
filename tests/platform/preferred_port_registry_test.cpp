// The system's port list with the user's port put first.
#include "platform/preferred_port_registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvarine::platform {
namespace {

using ::testing::ElementsAreArray;

class FixedRegistry final : public PortRegistry {
 public:
  explicit FixedRegistry(PortListing listing) : listing_(std::move(listing)) {}
  PortListing ListPorts() override { return listing_; }
  std::vector<std::string> FallbackScanNames() override { return {"ttyS0", "ttyS1"}; }
  PortDetails Describe(const std::string& port_name) override { return {.device = "device of " + port_name}; }

 private:
  PortListing listing_;
};

TEST(PreferredPortRegistry, PutsTheNamedPortFirstOnceAndLeavesTheRestToTheSystem) {
  using Names = std::vector<std::optional<std::string>>;
  const PortListing listed{.status = PortListing::Status::Ok,
                           .port_names = {"ttyUSB0", std::nullopt, "ttyACM0"}};
  const struct {
    const char* what;
    PortListing system;
    std::optional<std::string> preferred;
    PortListing::Status status;
    Names names;
  } cases[] = {
      {"no named port", listed, std::nullopt, PortListing::Status::Ok, listed.port_names},
      {"a port the system does not list",
       listed,
       "/dev/pts/3",
       PortListing::Status::Ok,
       {"/dev/pts/3", "ttyUSB0", std::nullopt, "ttyACM0"}},
      {"a listed port, not tried twice",
       listed,
       "ttyACM0",
       PortListing::Status::Ok,
       {"ttyACM0", "ttyUSB0", std::nullopt}},
      {"an unreadable system list",
       {.status = PortListing::Status::QueryFailed},
       "/dev/pts/3",
       PortListing::Status::Ok,
       {"/dev/pts/3"}},
      {"no system list and no named port",
       {.status = PortListing::Status::KeyMissing},
       std::nullopt,
       PortListing::Status::KeyMissing,
       {}},
  };
  for (const auto& c : cases) {
    FixedRegistry system(c.system);
    PreferredPortRegistry registry(system, c.preferred);
    const PortListing listing = registry.ListPorts();
    EXPECT_EQ(listing.status, c.status) << c.what;
    EXPECT_THAT(listing.port_names, ElementsAreArray(c.names)) << c.what;
    EXPECT_THAT(registry.FallbackScanNames(), ElementsAreArray({"ttyS0", "ttyS1"})) << c.what;
    EXPECT_EQ(registry.Describe("ttyUSB0").device, "device of ttyUSB0") << c.what;
  }
}

}  // namespace
}  // namespace tolvarine::platform
