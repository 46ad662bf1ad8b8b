# What `cmake --install` puts on a Linux machine beside the desktop entry and icon (src/res), and the Debian
# package CPack makes of it: `cpack -G DEB` in the build tree (scripts/package.sh).
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

install(TARGETS tolvarine-cli tolvarine-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TOLVARINE_BUILD_GUI)
  install(TARGETS tolvarine-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# tolvarine-cli's bash completion, with its subcommands, options and field names read from its --help.
if(NOT CMAKE_CROSSCOMPILING)
  set(completion ${PROJECT_BINARY_DIR}/completion/tolvarine-cli)
  set(completion_template ${PROJECT_SOURCE_DIR}/packaging/completion/tolvarine-cli.bash.in)
  add_custom_command(
    OUTPUT ${completion}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:tolvarine-cli> -DTEMPLATE=${completion_template}
            -DOUTPUT=${completion} -P ${PROJECT_SOURCE_DIR}/cmake/generate_completion.cmake
    DEPENDS tolvarine-cli ${completion_template} ${PROJECT_SOURCE_DIR}/cmake/generate_completion.cmake
    COMMENT "Generating the bash completion of tolvarine-cli"
    VERBATIM)
  add_custom_target(tolvarine_completion ALL DEPENDS ${completion})
  install(FILES ${completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()

set(TOLVARINE_PACKAGE_MAINTAINER "Tolvarine Utility developers <tolvarine@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvarine)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tolvarine Utility developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tolvarine Utility Application: check, update, set up and trace a Tolvarine box")
set(CPACK_PACKAGE_DESCRIPTION
    "A Tolvarine box is attached by USB, pairs with a cell phone over Bluetooth and drives ordinary analog
telephones. This package holds the desktop program (tolvarine), the same commands from a terminal
(tolvarine-cli), and a simulated box to try them on (tolvarine-sim, tolvarine-demo).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TOLVARINE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, as dpkg-shlibdeps finds them in the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
