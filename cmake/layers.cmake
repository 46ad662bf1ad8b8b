# tolvarine_layer_headers(target folder...): the target, and whatever links it, include the headers of these
# folders of src/ ("link/serial_link.h") and of no other. Each layer library gets an include root of its own
# in the build tree holding only links to its folders, so an include of a layer the target does not link is
# not found: the build refuses an include that runs up the stack.
function(tolvarine_layer_headers target)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${ARGN})
    if(NOT EXISTS ${root}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
