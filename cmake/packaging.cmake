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

# A packager sets their own name and address; the default is a placeholder at a reserved domain.
set(TOLVARINE_PACKAGE_MAINTAINER "Tolvarine Utility developers <maintainers@tolvarine.example>"
    CACHE STRING "The Maintainer field of the Debian package and its changelog")

# The releases: the Debian changelog and the software centres' list both come from packaging/releases.cmake.
include(${PROJECT_SOURCE_DIR}/packaging/releases.cmake)
list(GET TOLVARINE_RELEASES 0 newest_release)
if(NOT newest_release MATCHES "^${PROJECT_VERSION}\\|")
  message(FATAL_ERROR "packaging/releases.cmake lacks a first entry for version ${PROJECT_VERSION}")
endif()
set(changelog_text "")
set(metainfo_releases "")
file(READ ${PROJECT_SOURCE_DIR}/packaging/debian/changelog.entry.in changelog_entry)
foreach(release ${TOLVARINE_RELEASES})
  string(REPLACE "|" ";" fields "${release}")
  list(GET fields 0 version)
  list(GET fields 1 date)
  list(GET fields 2 changes)
  # Debian's changelog dates are RFC 5322, at noon UTC of the release day.
  execute_process(COMMAND date -R -u -d "${date} 12:00" OUTPUT_VARIABLE changelog_date
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(maintainer ${TOLVARINE_PACKAGE_MAINTAINER})
  string(CONFIGURE "${changelog_entry}" entry @ONLY)
  string(APPEND changelog_text "${entry}")
  string(REPLACE "&" "&amp;" changes_xml "${changes}")
  string(REPLACE "<" "&lt;" changes_xml "${changes_xml}")
  string(APPEND metainfo_releases
         "    <release version=\"${version}\" date=\"${date}\">\n"
         "      <description>\n        <p>${changes_xml}</p>\n      </description>\n    </release>\n")
endforeach()
set(doc_dir ${PROJECT_BINARY_DIR}/doc)
string(STRIP "${changelog_text}" changelog_text)
file(WRITE ${doc_dir}/changelog "${changelog_text}\n")
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(
  OUTPUT ${doc_dir}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nkf ${doc_dir}/changelog
  DEPENDS ${doc_dir}/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(tolvarine_changelog ALL DEPENDS ${doc_dir}/changelog.gz)
install(FILES ${doc_dir}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tolvarine)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tolvarine)

if(TOLVARINE_BUILD_GUI)
  set(releases ${metainfo_releases})
  set(metainfo ${PROJECT_BINARY_DIR}/metainfo/org.tolvarine.Utility.metainfo.xml)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/metainfo/org.tolvarine.Utility.metainfo.xml.in ${metainfo} @ONLY)
  install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvarine)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tolvarine Utility developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "check, update, set up and trace a Tolvarine box")
# Debian shows the extended description in 80 columns: each line here stays within 79.
set(CPACK_PACKAGE_DESCRIPTION
    "A Tolvarine box is attached by USB, pairs with a cell phone over Bluetooth and
drives ordinary analog telephones. This package finds the box on the machine's
serial ports, reads and updates its firmware, changes its eighteen settings and
records its debug trace.
.
It holds the desktop program (tolvarine), the same commands from a terminal
(tolvarine-cli), and a simulated box to try them on without a box
(tolvarine-sim, tolvarine-demo).")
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
