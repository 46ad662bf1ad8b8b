# Build-time generator of the web module's record of the image it updates boxes with:
#
#   cmake -DIMAGE=firmware.bin -DOUTPUT=firmware_image_sha256.cpp -P write_firmware_digest.cmake
#
# writes a source file that defines tolvarine::web::kFirmwareImageSha256, the SHA-256 of every byte of IMAGE.
# The page fetches the image as a file of its own and takes it only when its digest is this one, so a copy
# damaged anywhere (not only in the range the box checksums) never reaches a box.
if(NOT IMAGE OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DIMAGE=... -DOUTPUT=... -P write_firmware_digest.cmake")
endif()
file(SHA256 ${IMAGE} digest)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " bytes ${digest})
string(STRIP "${bytes}" bytes)
string(REGEX REPLACE ",$" "" bytes "${bytes}")
set(text "// Written by the build (tools/write_firmware_digest.cmake): the SHA-256 of the carried image.
#include \"web/module/firmware_image_digest.h\"

namespace tolvarine::web {

const std::array<std::uint8_t, kSha256Size> kFirmwareImageSha256{${bytes}};

}  // namespace tolvarine::web
")
file(WRITE ${OUTPUT} "${text}")
