// settings --save and --load on a simulated box, on virtual time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "platform/utf8_path.h"
#include "support/cli_fixture.h"
#include "support/system_parts.h"
#include "support/temporary_directory.h"

namespace tolvarine::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class SettingsBackup : public test_support::CliOnSimulatedBox {
 protected:
  SettingsBackup() : CliOnSimulatedBox({.firmware_version = 0x600}) {}

  [[nodiscard]] std::map<int, std::int32_t> Stored() {
    std::map<int, std::int32_t> values;
    for (int id = 1; id <= 20; ++id) {
      if (const auto value = sim_.BoxNow().Settings().Value(static_cast<std::uint8_t>(id))) {
        values[id] = *value;
      }
    }
    return values;
  }

  // The file's UTF-8 name, as the command line takes it.
  [[nodiscard]] std::string File(const std::string& name) const {
    return platform::Utf8FromPath(scratch_.Path() / platform::PathFromUtf8(name));
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(platform::PathFromUtf8(File(name)), std::ios::binary) << text;
  }

  test_support::TemporaryDirectory scratch_;
};

TEST_F(SettingsBackup, SaveChangeLoadRestoresTheBoxExactly) {
  sim_.box.Settings().SetValue(3, 0);    // echo cancel off: its depth list is disabled while it is
  sim_.box.Settings().SetValue(14, -2);  // a speaker volume the list cannot show
  const std::map<int, std::int32_t> before = Stored();
  // A name outside any one ANSI code page: Windows must get it as wide text.
  const std::string backup = File("\u8a2d\u5b9a \u043a\u043e\u0440\u043e\u0431\u043a\u0430.json");

  ASSERT_EQ(Run({"settings", "--save", backup}), kExitSuccess) << err_.str();
  const nlohmann::json saved = nlohmann::json::parse(std::ifstream(platform::PathFromUtf8(backup)));
  EXPECT_EQ(saved["firmware_version"], "600");
  EXPECT_EQ(saved["settings"]["callerid"], 1);
  EXPECT_FALSE(saved["settings"].contains("spk_vol_index"));  // nothing to restore

  // Ticking echo cancel before its depth changes, and unticking it on the way back, are what make the round
  // trip exact.
  ASSERT_EQ(Run({"settings", "--set", "callerid=0", "--set", "aec=1", "--set", "aec_index=4", "--set",
                 "offhook_pwr_index=Strongest"}),
            kExitSuccess);
  ASSERT_NE(Stored(), before);

  out_.str("");
  EXPECT_EQ(Run({"settings", "--load", backup}), kExitSuccess) << err_.str();
  EXPECT_EQ(Stored(), before);
  EXPECT_THAT(OutLines(), ::testing::Contains(" Set parameters successfully"));
}

TEST_F(SettingsBackup, LoadLeavesSettingsTheFirmwareKeepsDisabledWithANote) {
  Write("other.json", R"({"settings": {"a2dp": 0, "callerid": 0}})");  // a2dp is disabled on 6.00
  EXPECT_EQ(Run({"settings", "--load", File("other.json")}), kExitSuccess);
  EXPECT_EQ(sim_.BoxNow().Settings().Value(1), 0);
  EXPECT_THAT(err_.str(), HasSubstr("a2dp left as it is"));
}

TEST_F(SettingsBackup, SetGivenWithLoadWinsOverTheFile) {
  Write("callerid-on.json", R"({"settings": {"callerid": 1}})");
  EXPECT_EQ(Run({"settings", "--load", File("callerid-on.json"), "--set", "callerid=0"}), kExitSuccess);
  EXPECT_EQ(sim_.BoxNow().Settings().Value(1), 0);
}

TEST_F(SettingsBackup, BadFilesAreRefusedBeforeTheBoxIsTouched) {
  struct Case {
    const char* text;
    std::vector<std::string> said;  // besides the file's name
  };
  const Case cases[] = {
      {"{\"settings\": {\"callerid\": 1,", {"is not valid JSON"}},
      {"[1, 2]", {"no \"settings\" object"}},
      {R"({"settings": {"loudness": 3}})", {"unknown setting 'loudness'", "offhook_pwr_index"}},
      {R"({"settings": {"offhook_pwr_index": 7}})",
       {"'7' is no value for offhook_pwr_index", "4 (Strongest)"}},
      {R"({"settings": {"callerid": true}})", {"'true' is no value for callerid", "0 or 1"}},
      {R"({"settings": {"callerid": 1.0}})", {"'1.0' is no value for callerid"}},
      {R"({"settings": {"callerid": 1e400}})", {"number overflow", "1e400"}},
      {"\xff\xfe{", {"is not valid JSON"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write("bad.json", c.text);
    err_.str("");
    EXPECT_EQ(Run({"settings", "--load", File("bad.json")}), kExitUsage);
    EXPECT_THAT(err_.str(), HasSubstr(File("bad.json")));
    for (const std::string& words : c.said) {
      EXPECT_THAT(err_.str(), HasSubstr(words));
    }
  }
  EXPECT_EQ(Run({"settings", "--load", File("absent.json")}), kExitUsage);
  EXPECT_THAT(err_.str(), HasSubstr("absent.json cannot be read: there is no such file"));
  EXPECT_THAT(sim_.driver.OpenAttempts(), IsEmpty());
  EXPECT_EQ(out_.str(), "");
}

// None of these may be opened for reading as a file: a FIFO without a writer would hold the program for
// ever, a device would pour endless bytes into it.
TEST_F(SettingsBackup, NamesThatAreNoFileAreRefusedWithoutWaiting) {
  for (const test_support::NoFile& name : test_support::NamesThatAreNoFiles(scratch_.Path())) {
    SCOPED_TRACE(name.kind);
    const std::string path = platform::Utf8FromPath(name.path);
    err_.str("");
    EXPECT_EQ(Run({"settings", "--load", path}), kExitUsage);
    EXPECT_THAT(err_.str(),
                HasSubstr(path + (std::string(name.kind) == "folder" ? " is a folder" : " is not a file")));
  }
  EXPECT_THAT(sim_.driver.OpenAttempts(), IsEmpty());
}

TEST_F(SettingsBackup, ABackupTooLargeToBeOneIsRefused) {
  Write("huge.json", "{\"settings\": {}, \"padding\": \"" + std::string(std::size_t{2} << 20U, 'x') + "\"}");
  EXPECT_EQ(Run({"settings", "--load", File("huge.json")}), kExitUsage);
  EXPECT_THAT(err_.str(), HasSubstr("too large to be a settings backup"));
}

TEST_F(SettingsBackup, ASaveThatCannotBeMadeIsRefusedBeforeTheBoxIsTouched) {
  std::filesystem::create_directory(scratch_.Path() / "folder.json");
  const std::pair<std::string, const char*> cases[] = {
      {File("no/such/folder.json"), "cannot be written: the folder"},
      {File("folder.json"), "is a folder"},
  };
  for (const auto& [path, said] : cases) {
    err_.str("");
    EXPECT_EQ(Run({"settings", "--save", path, "--set", "callerid=0"}), kExitUsage);
    EXPECT_THAT(err_.str(), HasSubstr(path + " " + said));
  }
  EXPECT_THAT(sim_.driver.OpenAttempts(), IsEmpty());
  EXPECT_EQ(sim_.BoxNow().Settings().Value(1), 1);
}

// A save replaces the old backup whole: what was there is never cut short, and nothing is left beside it.
TEST_F(SettingsBackup, ASaveReplacesTheOldBackupWhole) {
  Write("box.json", "old");
  ASSERT_EQ(Run({"settings", "--save", File("box.json")}), kExitSuccess) << err_.str();
  const nlohmann::json saved = nlohmann::json::parse(std::ifstream(platform::PathFromUtf8(File("box.json"))));
  EXPECT_EQ(saved["settings"]["callerid"], 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_.Path()), {}), 1);
}

}  // namespace
}  // namespace tolvarine::cli
