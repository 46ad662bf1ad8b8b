# Every C++ target of the project builds warning-free. The project's scripts and CI turn warnings into errors
# (TOLVARINE_WERROR); a build with another compiler or build type is not stopped by a warning new to it.
set(TOLVARINE_CXX_WARNINGS
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wformat=2
    # Designated initializers leave fields at their defaults on purpose.
    -Wno-missing-field-initializers)
if(TOLVARINE_SANITIZE)
  # The sanitizers' instrumentation misleads GCC's flow analysis into "may be used uninitialized" about values
  # that are set (std::optional members moved at -O2); the plain build keeps the warning, the sanitizers find
  # real uses of uninitialised memory themselves.
  list(APPEND TOLVARINE_CXX_WARNINGS -Wno-maybe-uninitialized)
endif()
if(TOLVARINE_WERROR)
  list(APPEND TOLVARINE_CXX_WARNINGS -Werror)
endif()
add_library(tolvarine_warnings INTERFACE)
target_compile_options(tolvarine_warnings INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:${TOLVARINE_CXX_WARNINGS}>")
