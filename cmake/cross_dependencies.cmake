# What the cross build cannot take from the host's packages as they are: googletest is compiled for the target
# from Debian's sources, and CLI11 and nlohmann-json (header-only) get their headers without the rest of the
# host's include directory, whose C library headers would shadow the target's. Both are then satisfied for find_package
# through the redirect directory, so the project's find_package calls stay as they are.

find_path(TOLVARINE_CLI11_INCLUDE_DIR CLI/CLI.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
set(cli11_copy ${CMAKE_BINARY_DIR}/cross-deps/cli11/include)
file(COPY ${TOLVARINE_CLI11_INCLUDE_DIR}/CLI DESTINATION ${cli11_copy})
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${cli11_copy})
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/cli11-config.cmake "# CLI11::CLI11 is defined by the cross build.\n")

find_path(TOLVARINE_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
set(json_copy ${CMAKE_BINARY_DIR}/cross-deps/nlohmann-json/include)
file(COPY ${TOLVARINE_JSON_INCLUDE_DIR}/nlohmann DESTINATION ${json_copy})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${json_copy})
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config.cmake
     "# nlohmann_json::nlohmann_json is defined by the cross build.\n")

if(TOLVARINE_BUILD_TESTS)
  set(TOLVARINE_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "googletest sources for the cross build")
  if(NOT EXISTS ${TOLVARINE_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No googletest sources in ${TOLVARINE_GOOGLETEST_SOURCE_DIR} (Debian: googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${TOLVARINE_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/cross-deps/googletest EXCLUDE_FROM_ALL)
  foreach(library gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config.cmake
       "# googletest is built from source by the cross build.\nset(GTest_FOUND TRUE)\n")
endif()
