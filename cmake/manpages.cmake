# Man pages: tolvarine-cli's, tolvarine-sim's and tolvarine-demo's come from their own --help (help2man), so that
# the page and the program never disagree; the desktop program, which takes no options worth a --help, has a
# page written in scdoc's format (packaging/man). All are made at build time and installed gzipped, as Debian
# wants them.
include(CMakeDependentOption)
find_program(HELP2MAN_PROGRAM help2man)
find_program(SCDOC_PROGRAM scdoc)
find_program(GZIP_PROGRAM gzip)
if(HELP2MAN_PROGRAM AND SCDOC_PROGRAM AND GZIP_PROGRAM AND NOT CMAKE_CROSSCOMPILING)
  set(manpage_tools_found ON)
else()
  set(manpage_tools_found OFF)
endif()
option(TOLVARINE_BUILD_MANPAGES "Build and install the man pages (needs help2man, scdoc and gzip)"
       ${manpage_tools_found})
if(NOT TOLVARINE_BUILD_MANPAGES)
  return()
endif()
if(NOT manpage_tools_found)
  message(FATAL_ERROR "TOLVARINE_BUILD_MANPAGES needs help2man, scdoc and gzip (scripts/deps.sh installs "
                      "them) and programs this machine can run")
endif()

set(man_dir ${PROJECT_BINARY_DIR}/man)
set(man_pages)

# tolvarine_help2man(TARGET SUMMARY [SUBCOMMAND ...]): the page of a program built here, with each
# subcommand's own --help in a section of its own.
function(tolvarine_help2man target summary)
  set(page ${man_dir}/${target}.1)
  list(JOIN ARGN " " subcommands)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND
      ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DNAME=${target} -DSUMMARY=${summary}
      -DVERSION=${PROJECT_VERSION} -DSUBCOMMANDS=${subcommands} -DHELP2MAN=${HELP2MAN_PROGRAM} -DOUTPUT=${page}
      -P ${PROJECT_SOURCE_DIR}/cmake/run_help2man.cmake
    COMMAND ${GZIP_PROGRAM} -9nf ${page}
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/run_help2man.cmake
    COMMENT "Generating the man page of ${target}"
    VERBATIM)
  set(man_pages ${man_pages} ${page}.gz PARENT_SCOPE)
endfunction()

tolvarine_help2man(tolvarine-cli "the Tolvarine Utility's commands from a terminal" check update settings trace
                   doctor)
tolvarine_help2man(tolvarine-sim "a simulated Tolvarine box on a pseudo-terminal")

if(TOLVARINE_BUILD_GUI)
  tolvarine_help2man(tolvarine-demo "the Tolvarine Utility against a simulated box of its own")
  set(source ${PROJECT_SOURCE_DIR}/packaging/man/tolvarine.1.scd)
  add_custom_command(
    OUTPUT ${man_dir}/tolvarine.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
    COMMAND sh -c "\"$0\" < \"$1\" | \"$2\" -9n > \"$3\"" ${SCDOC_PROGRAM} ${source} ${GZIP_PROGRAM}
            ${man_dir}/tolvarine.1.gz
    DEPENDS ${source}
    COMMENT "Generating the man page of tolvarine"
    VERBATIM)
  list(APPEND man_pages ${man_dir}/tolvarine.1.gz)
endif()

add_custom_target(tolvarine_manpages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
