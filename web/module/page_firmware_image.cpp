#include "web/module/page_firmware_image.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "firmware/crc32.h"
#include "firmware/firmware_image.h"
#include "link/flash_layout.h"
#include "platform/web/page_imports.h"
#include "web/module/firmware_image_digest.h"

// Suspends: resolves once the page has laid the image in place and the module has taken it, or once the
// page has given up on having it for now (no network before a first visit, or only damaged copies came).
__attribute__((import_module("tolvarine"), import_name("wait_for_firmware_image"))) void
tolvarine_page_wait_for_firmware_image();

namespace {

bool image_taken = false;

}  // namespace

// Where the page lays the fetched image: the image's own room in the module's memory, of its size.
extern "C" __attribute__((export_name("tolvarine_web_firmware_image_place"))) std::uint8_t*
tolvarine_web_firmware_image_place() {
  const std::span<const std::uint8_t> data = tolvarine::CarriedFirmwareImage().image_data;
  // The page writes the room before any reader of the image runs; the program reads it as constant after.
  return const_cast<std::uint8_t*>(data.data());  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

extern "C" __attribute__((export_name("tolvarine_web_firmware_image_size"))) std::size_t
tolvarine_web_firmware_image_size() {
  return tolvarine::CarriedFirmwareImage().image_data.size();
}

// The SHA-256 a fetched image must have before the page lays it in place (kSha256Size bytes).
extern "C" __attribute__((export_name("tolvarine_web_firmware_image_sha256"))) const std::uint8_t*
tolvarine_web_firmware_image_sha256() {
  return tolvarine::web::kFirmwareImageSha256.data();
}

// The page has laid the bytes: they are the carried image when the range the box checksums has the
// checksum the update will expect of the box. Answers whether they are taken; a damaged download is not.
extern "C" __attribute__((export_name("tolvarine_web_firmware_image_arrived"))) int
tolvarine_web_firmware_image_arrived() {
  const tolvarine::FirmwareImage& image = tolvarine::CarriedFirmwareImage();
  constexpr std::size_t kChecksummed = std::size_t{tolvarine::kCrcRangeEnd} + 1;
  image_taken = tolvarine::Crc32Jamcrc(image.image_data.first(kChecksummed)) == image.image_crc;
  return image_taken ? 1 : 0;
}

namespace tolvarine::web {

bool WaitForFirmwareImage() {
  if (!image_taken) {
    platform::web::SuspendOnPage([] { tolvarine_page_wait_for_firmware_image(); });
  }
  return image_taken;
}

}  // namespace tolvarine::web
