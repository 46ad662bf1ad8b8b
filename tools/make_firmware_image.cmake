# The firmware image generator, a build-time tool. Shared by the build itself and by the host-tools project
# that a cross build compiles for the machine it runs on.
add_executable(tolvarine_make_firmware_image ${TOLVARINE_SOURCE_ROOT}/tools/make_firmware_image.cpp
                                             ${TOLVARINE_SOURCE_ROOT}/src/firmware/crc32.cpp)
target_include_directories(tolvarine_make_firmware_image PRIVATE ${TOLVARINE_SOURCE_ROOT}/src
                                                                 ${TOLVARINE_SOURCE_ROOT})
target_link_libraries(tolvarine_make_firmware_image PRIVATE tolvarine_warnings)
