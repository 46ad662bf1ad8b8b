# Every C++ target of the project builds warning-free; a warning is an error.
set(TOLVARINE_CXX_WARNINGS
    -Wall -Wextra -Werror -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wformat=2
    # Designated initializers leave fields at their defaults on purpose.
    -Wno-missing-field-initializers)
add_library(tolvarine_warnings INTERFACE)
target_compile_options(tolvarine_warnings INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:${TOLVARINE_CXX_WARNINGS}>")
