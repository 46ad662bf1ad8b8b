/*
 * Runs the image-making program as a separate process and judges it by its exit code and the files
 * it leaves. Each test works in its own temporary directory: Run starts the program through the
 * shell, while Read and Write move whole files in and out as raw bytes.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/temporary_directory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class MakeFirmwareImage : public testing::Test {
 protected:
  static int Run(const std::string& args) {
    // Appended piece by piece: GCC 12 misreads a chain of + on a temporary string as an overflow.
    std::string command = "'";
    // Only the program's path is quoted here; callers quote the paths inside args themselves.
    command.append(TOLVARINE_MAKE_FIRMWARE_IMAGE).append("' ").append(args);
    const int status = std::system(command.c_str());
    // The value from std::system is a wait status, not an exit code; a run that didn't exit
    // normally becomes -1, which equals neither 0 nor 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  static Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  tolvarine::test_support::TemporaryDirectory directory_;
  // Has to stay below directory_: members are initialized in declaration order, and this one reads
  // the other.
  const std::filesystem::path dir_ = directory_.Path();
};

TEST_F(MakeFirmwareImage, WritesTheSameBytesOnEveryRun) {
  ASSERT_EQ(Run("'" + PathOf("first.bin") + "'"), 0);
  ASSERT_EQ(Run("'" + PathOf("second.bin") + "'"), 0);
  const Bytes first = Read(PathOf("first.bin"));
  // Checking the size first also keeps two unreadable files, both read as empty, from passing as
  // equal.
  EXPECT_EQ(first.size(), 0xFE000u);
  EXPECT_TRUE(first == Read(PathOf("second.bin")));
  EXPECT_FALSE(std::filesystem::exists(PathOf("first.bin.part")));
}

// A supplied image is embedded only when it has the size and checksum the program states.
TEST_F(MakeFirmwareImage, ChecksASuppliedImage) {
  ASSERT_EQ(Run("'" + PathOf("good.bin") + "'"), 0);
  const Bytes good = Read(PathOf("good.bin"));
  // The inner lambda copies the offset because it outlives the call to flip.
  const auto flip = [](std::size_t at) { return [at](Bytes& image) { image[at] ^= 0x01; }; };
  struct Case {
    const char* what;
    std::function<void(Bytes&)> change;
    int exit_code;
  };
  // The checksum covers offsets 0 to 0x7CFFF, so a flip at 0x7D000 goes unnoticed. The byte
  // dropped in the last case lies beyond that range too, so only the size check can refuse it.
  for (const Case& c : {Case{"unchanged", [](Bytes&) {}, 0}, Case{"first byte changed", flip(0), 1},
                        Case{"last checksummed byte changed", flip(0x7CFFF), 1},
                        Case{"byte beyond the checksum changed", flip(0x7D000), 0},
                        Case{"one byte short", [](Bytes& image) { image.pop_back(); }, 1}}) {
    Bytes image = good;
    c.change(image);
    Write(PathOf("supplied.bin"), image);
    EXPECT_EQ(Run("--check '" + PathOf("supplied.bin") + "'"), c.exit_code) << c.what;
  }
  EXPECT_NE(Run("--check '" + PathOf("absent.bin") + "'"), 0);
}

}  // namespace
