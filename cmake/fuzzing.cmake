# TOLVARINE_BUILD_FUZZ instruments every target for libFuzzer's coverage and runs it under the address and
# undefined-behaviour sanitizers; the fuzz targets themselves link libFuzzer (fuzz/CMakeLists.txt).
if(TOLVARINE_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TOLVARINE_BUILD_FUZZ needs clang (CXX=clang++); scripts/fuzz.sh sets it up")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
