// Build-time tool for the firmware image the program carries.
//
//   tolvarine_make_firmware_image OUTPUT   writes the stand-in image to OUTPUT
//   tolvarine_make_firmware_image --check IMAGE   checks a supplied image before the build embeds it
//
// The maker's firmware is not ours to ship, so by default the program carries a stand-in with the real
// image's size, version and checksum. Its content is chosen to help tests and the simulated box:
//   - every block k from 0 to 252 starts with the tag "BLOCKkkk" followed by a pseudo-random pattern of
//     its own, so any block found in the box's flash tells where it came from;
//   - block 0 holds the application header at kAppHeaderOffset: the magic and the application's reply to
//     "/v", so a box programmed with the image reports the image's version after its restart;
//   - block 253, which must never be sent, repeats "BLOCK-253-NEVER-SENT";
//   - the last four bytes of block 124 (flash 0x7CFFC to kCrcRangeEnd, the end of the checksummed range)
//     are solved so that the checksum of the range equals kCarriedImageCrc.
// The output is the same on every run. Any check that fails fails the build.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/crc32.h"
#include "firmware/firmware_image.h"
#include "sim/app_firmware_layout.h"

namespace {

using tolvarine::kCarriedImageCrc;
using tolvarine::kCarriedImageVersion;
using tolvarine::kCrcRangeEnd;
using tolvarine::kImageBlockSize;
using tolvarine::kImageSize;

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kCrcRangeSize = std::size_t{kCrcRangeEnd} + 1;
constexpr std::size_t kSolvedBytesOffset = kCrcRangeSize - 4;
constexpr int kNeverSentBlock = 253;
constexpr std::string_view kNeverSentPattern = "BLOCK-253-NEVER-SENT";
constexpr std::uint32_t kPatternSeed = 0x7A11C0DEu;
constexpr std::uint32_t kReflectedPolynomial = 0xEDB88320u;

static_assert(kSolvedBytesOffset % kImageBlockSize == kImageBlockSize - 4, "solved bytes end a block");
static_assert(kSolvedBytesOffset >= tolvarine::sim::kAppHeaderOffset + tolvarine::sim::kAppHeaderSize);

std::uint32_t NextXorshift(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

void FillPatternBlock(std::span<std::uint8_t> block, int k) {
  // The golden-ratio step keeps the seeds of neighbouring blocks far apart; xorshift needs a nonzero state.
  std::uint32_t state = kPatternSeed ^ (static_cast<std::uint32_t>(k + 1) * 0x9E3779B9u);
  if (state == 0) {
    state = kPatternSeed;
  }
  for (std::size_t i = 0; i < block.size(); i += 4) {
    const std::uint32_t word = NextXorshift(state);
    for (std::size_t b = 0; b < 4 && i + b < block.size(); ++b) {
      block[i + b] = static_cast<std::uint8_t>(word >> (8 * b));
    }
  }
  // Room for any int: the compiler cannot always see that k stays below 1000.
  char tag[sizeof "BLOCK-2147483648"];
  std::snprintf(tag, sizeof tag, "BLOCK%03d", k);
  std::copy_n(tag, 8, block.begin());
}

void FillNeverSentBlock(std::span<std::uint8_t> block) {
  for (std::size_t i = 0; i < block.size(); ++i) {
    block[i] = static_cast<std::uint8_t>(kNeverSentPattern[i % kNeverSentPattern.size()]);
  }
}

void WriteAppHeader(std::span<std::uint8_t> image) {
  namespace sim = tolvarine::sim;
  std::copy(sim::kAppHeaderMagic.begin(), sim::kAppHeaderMagic.end(), image.begin() + sim::kAppHeaderOffset);
  const auto reply = sim::MakeVersionReply(kCarriedImageVersion);
  std::copy(reply.begin(), reply.end(), image.begin() + sim::kVersionReplyOffset);
}

// Undoes one bit step of the checksum register. A forward step shifts right and, when the bit shifted out
// was 1, adds the polynomial, whose top bit is set: so the top bit of the result says which case it was.
std::uint32_t UnshiftBit(std::uint32_t reg) {
  return (reg & 0x80000000u) != 0 ? ((reg ^ kReflectedPolynomial) << 1) | 1u : reg << 1;
}

// Four bytes fed to the register amount to adding them (little-endian) to it and making 32 bit steps. The
// steps can be undone, so the bytes that lead from `before` to `wanted` follow directly, with no search.
std::array<std::uint8_t, 4> SolveLastFourBytes(std::uint32_t before, std::uint32_t wanted) {
  std::uint32_t reg = wanted;
  for (int step = 0; step < 32; ++step) {
    reg = UnshiftBit(reg);
  }
  const std::uint32_t word = reg ^ before;
  return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
          static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
}

Bytes MakeStandInImage() {
  Bytes image(kImageSize);
  const std::span<std::uint8_t> all(image);
  for (int k = 0; k < tolvarine::kImageBlockCount; ++k) {
    const auto block = all.subspan(static_cast<std::size_t>(k) * kImageBlockSize, kImageBlockSize);
    if (k == kNeverSentBlock) {
      FillNeverSentBlock(block);
    } else {
      FillPatternBlock(block, k);
    }
  }
  WriteAppHeader(all);
  const std::uint32_t before = tolvarine::Crc32Jamcrc(all.first(kSolvedBytesOffset));
  const auto solved = SolveLastFourBytes(before, kCarriedImageCrc);
  std::copy(solved.begin(), solved.end(), image.begin() + kSolvedBytesOffset);
  return image;
}

// The checks every carried image must pass; prints what is wrong and returns false.
bool CheckImage(const Bytes& image, const std::string& name) {
  if (image.size() != kImageSize) {
    std::fprintf(stderr, "%s: %zu bytes, a firmware image has %zu\n", name.c_str(), image.size(), kImageSize);
    return false;
  }
  const std::uint32_t crc = tolvarine::Crc32Jamcrc(std::span(image).first(kCrcRangeSize));
  if (crc != kCarriedImageCrc) {
    std::fprintf(stderr, "%s: checksum of 0x0-0x%X is 0x%08X, the program states 0x%08X\n", name.c_str(),
                 kCrcRangeEnd, crc, kCarriedImageCrc);
    return false;
  }
  return true;
}

bool CheckStandIn(const Bytes& image, const std::string& name) {
  const auto reply = tolvarine::sim::VersionReplyFromFlash(image);
  if (!reply || *reply != tolvarine::sim::MakeVersionReply(kCarriedImageVersion)) {
    std::fprintf(stderr, "%s: the application header does not carry the image's version\n", name.c_str());
    return false;
  }
  return true;
}

bool ReadFile(const std::string& path, Bytes& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes beside the target and renames, so an interrupted build never leaves a partial image that looks
// up to date.
bool WriteFile(const std::string& path, const Bytes& bytes) {
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "cannot write %s\n", temporary.c_str());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::fprintf(stderr, "cannot rename %s to %s: %s\n", temporary.c_str(), path.c_str(),
                 error.message().c_str());
    return false;
  }
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: tolvarine_make_firmware_image OUTPUT\n"
               "       tolvarine_make_firmware_image --check IMAGE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--check") {
    Bytes image;
    return ReadFile(args[1], image) && CheckImage(image, args[1]) ? 0 : 1;
  }
  if (args.size() != 1 || args[0].starts_with("-")) {
    return Usage();
  }
  const Bytes image = MakeStandInImage();
  if (!CheckImage(image, "stand-in image") || !CheckStandIn(image, "stand-in image")) {
    return 1;
  }
  return WriteFile(args[0], image) ? 0 : 1;
}
