// Files read and written whole, on the system's real file systems: a full one included, where the system
// lets this process mount one of its own.
#include "platform/whole_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/posix/small_file_system.h"
#include "support/temporary_directory.h"

namespace tolvarine::platform {
namespace {

using test_support::SmallFileSystem;
using ::testing::UnorderedElementsAre;

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(ReplaceWholeFile, AFullDiskLeavesTheOldFileAndNothingBesideIt) {
  SmallFileSystem disk;
  if (!disk.Mounted()) {
    GTEST_SKIP() << "this process may not mount a file system of its own";
  }
  const std::filesystem::path file = disk.Path() / "box.json";
  ASSERT_TRUE(ReplaceWholeFile(file, "the old backup").Ok());
  disk.Fill();

  const WholeFileWrite written = ReplaceWholeFile(file, std::string(16384, 'n'));
  EXPECT_EQ(written.problem, FileProblem::Failed);
  EXPECT_EQ(written.system_message, "No space left on device");
  EXPECT_EQ(Contents(file), "the old backup");
  EXPECT_THAT(Names(disk.Path()), UnorderedElementsAre("box.json", "filler"));
}

TEST(ReplaceWholeFile, TheNewFileKeepsTheOldOnesPermissionsAndLinks) {
  const test_support::TemporaryDirectory folder;
  const std::filesystem::path file = folder.Path() / "box.json";
  const std::filesystem::path link = folder.Path() / "link.json";
  ASSERT_TRUE(ReplaceWholeFile(file, "old").Ok());
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  std::filesystem::create_symlink(file, link);

  ASSERT_TRUE(ReplaceWholeFile(link, "new").Ok());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Contents(file), "new");
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640U);
  EXPECT_THAT(Names(folder.Path()), UnorderedElementsAre("box.json", "link.json"));
}

// Names that are no file: a folder is refused, and a FIFO no program reads fails at once instead of waiting
// for a reader. Neither is replaced by a file of that name.
TEST(ReplaceWholeFile, WhatIsNoFileIsNeitherReplacedNorWaitedFor) {
  const test_support::TemporaryDirectory folder;
  const std::filesystem::path fifo = folder.Path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder.Path() / "folder");

  EXPECT_EQ(ReplaceWholeFile(folder.Path() / "folder", "text").problem, FileProblem::Folder);
  EXPECT_EQ(ReplaceWholeFile(fifo, "text").problem, FileProblem::NotARegularFile);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_TRUE(ReplaceWholeFile("/dev/null", "text").Ok());
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(ReadWholeFile, TakesRegularFilesUpToTheLimitOnly) {
  const test_support::TemporaryDirectory folder;
  const std::filesystem::path file = folder.Path() / "box.json";
  ASSERT_TRUE(ReplaceWholeFile(file, "0123456789").Ok());
  const std::filesystem::path fifo = folder.Path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  EXPECT_EQ(ReadWholeFile(file, 10).text, "0123456789");
  EXPECT_EQ(ReadWholeFile(file, 9).problem, FileProblem::TooLarge);
  EXPECT_EQ(ReadWholeFile(folder.Path(), 10).problem, FileProblem::Folder);
  EXPECT_EQ(ReadWholeFile(fifo, 10).problem, FileProblem::NotARegularFile);
  EXPECT_EQ(ReadWholeFile("/dev/zero", 10).problem, FileProblem::NotARegularFile);
  const WholeFileRead missing = ReadWholeFile(folder.Path() / "absent", 10);
  EXPECT_EQ(missing.problem, FileProblem::Missing);
  EXPECT_EQ(missing.system_message, "No such file or directory");
}

}  // namespace
}  // namespace tolvarine::platform
