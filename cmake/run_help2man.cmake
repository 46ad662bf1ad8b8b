# cmake -P run_help2man.cmake with PROGRAM, NAME, SUMMARY, VERSION, HELP2MAN, OUTPUT and SUBCOMMANDS (names
# separated by spaces): the program's man page from its --help, and a section with each subcommand's --help.
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
set(include_file ${OUTPUT}.h2m)
file(WRITE ${include_file} "")
separate_arguments(subcommands UNIX_COMMAND "${SUBCOMMANDS}")
if(subcommands)
  file(APPEND ${include_file} "[COMMANDS]\n")
  foreach(subcommand ${subcommands})
    execute_process(COMMAND ${PROGRAM} ${subcommand} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${NAME} ${subcommand} --help failed (${result})")
    endif()
    # The exit codes every subcommand's help repeats are on the page once, from the program's own --help.
    string(REGEX REPLACE "\n*Exit codes:\n.*$" "\n" help "${help}")
    # roff reads a leading dot or backslash as markup.
    string(REPLACE "\\" "\\e" help "${help}")
    string(REGEX REPLACE "(^|\n)\\." "\\1\\\\&." help "${help}")
    file(APPEND ${include_file} ".SS \"${NAME} ${subcommand}\"\n.nf\n${help}.fi\n")
  endforeach()
endif()
set(others tolvarine tolvarine-demo tolvarine-cli tolvarine-sim)
list(REMOVE_ITEM others ${NAME})
list(TRANSFORM others REPLACE "(.+)" ".BR \\1 (1)")
list(JOIN others ",\n" others)
file(APPEND ${include_file} "[SEE ALSO]\n${others}\n")
# help2man runs the program through the shell, unquoted: from its own folder, a path with a space in it
# stays whole.
get_filename_component(program_dir ${PROGRAM} DIRECTORY)
get_filename_component(program_name ${PROGRAM} NAME)
execute_process(
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1 --name=${SUMMARY}
          --version-string=${VERSION} --include=${include_file} --output=${OUTPUT} ./${program_name}
  WORKING_DIRECTORY ${program_dir}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${PROGRAM} (${result})")
endif()
