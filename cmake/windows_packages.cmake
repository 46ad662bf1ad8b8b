# What the Windows build ships: tolvarine-<version>-setup.exe (NSIS) and a portable .zip of the same two
# programs with a README.txt that says what each one is, both beside the build's top folder. The shipped
# programs go without their debugging information, which the build keeps for the tests.
find_program(TOLVARINE_MAKENSIS makensis REQUIRED)

set(portable_name tolvarine-${PROJECT_VERSION}-windows-x64)
set(staging ${PROJECT_BINARY_DIR}/portable)
set(shipped_program ${staging}/${portable_name}/tolvarine.exe)
set(shipped_cli ${staging}/${portable_name}/tolvarine-cli.exe)
# Windows' own line ends: Notepad before Windows 10 shows a file without them as one line.
set(portable_readme ${staging}/${portable_name}/README.txt)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${portable_readme} @ONLY NEWLINE_STYLE CRLF)
add_custom_command(
  OUTPUT ${shipped_program} ${shipped_cli}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${staging}/${portable_name}
  COMMAND ${CMAKE_STRIP} --strip-debug -o ${shipped_program} $<TARGET_FILE:tolvarine>
  COMMAND ${CMAKE_STRIP} --strip-debug -o ${shipped_cli} $<TARGET_FILE:tolvarine-cli>
  DEPENDS tolvarine tolvarine-cli
  VERBATIM)

set(setup ${PROJECT_BINARY_DIR}/tolvarine-${PROJECT_VERSION}-setup.exe)
set(installer_script ${PROJECT_SOURCE_DIR}/packaging/windows/tolvarine.nsi)
get_property(icon GLOBAL PROPERTY TOLVARINE_WINDOWS_ICON)
add_custom_command(
  OUTPUT ${setup}
  COMMAND ${TOLVARINE_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION} -DOUTFILE=${setup}
          -DICON=${icon} -DPROGRAM=${shipped_program} -DCLI=${shipped_cli} ${installer_script}
  DEPENDS ${shipped_program} ${shipped_cli} tolvarine_win32_resources ${installer_script}
  COMMENT "Making the installer tolvarine-${PROJECT_VERSION}-setup.exe"
  VERBATIM)

# Dated by a fixed time rather than the build's, so the archive is the same from build to build.
set(portable ${PROJECT_BINARY_DIR}/${portable_name}.zip)
add_custom_command(
  OUTPUT ${portable}
  COMMAND ${CMAKE_COMMAND} -E chdir ${staging} ${CMAKE_COMMAND} -E tar cf ${portable} --format=zip
          "--mtime=2026-01-01 00:00:00 UTC" -- ${portable_name}
  DEPENDS ${shipped_program} ${shipped_cli} ${portable_readme}
  COMMENT "Making the portable archive ${portable_name}.zip"
  VERBATIM)

add_custom_target(windows_packages ALL DEPENDS ${setup} ${portable})
