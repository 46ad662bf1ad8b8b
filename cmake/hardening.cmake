# The hardening Debian builds its packages with (dpkg-buildflags with hardening=+all), for every build that is
# not instrumented: the program parses bytes that come from a USB device, so an overflow there should stop the
# program, not run an attacker's code. The sanitizer and fuzzing builds leave it out: their own checks cover
# the same faults more closely, and the fortified functions would hide calls from their interceptors. The web
# page's WebAssembly module has none of it: WebAssembly keeps return addresses out of the memory a program can
# write, and the WASI C library has neither the stack protector's nor the fortified functions' checks.
if(TOLVARINE_WEB)
  return()
endif()
if(TOLVARINE_SANITIZE OR TOLVARINE_BUILD_FUZZ)
  set(hardening_default OFF)
else()
  set(hardening_default ON)
endif()
option(TOLVARINE_HARDENING "Build with stack protector, fortified functions, CET and full RELRO"
       ${hardening_default})
if(NOT TOLVARINE_HARDENING)
  return()
endif()

set(c_languages "$<COMPILE_LANGUAGE:C,CXX>")
add_compile_options("$<${c_languages}:-fstack-protector-strong>")
# The fortified string and memory functions need the optimiser's knowledge of object sizes: glibc warns about
# _FORTIFY_SOURCE at -O0, so only the optimised build types have them (not Debug, nor a build without a type).
# A compiler that defines it already is overruled.
set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options("$<$<AND:${c_languages},${optimised}>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$" AND NOT WIN32)
  add_compile_options("$<${c_languages}:-fcf-protection>")
endif()

if(WIN32)
  # mingw's linker marks the programs for ASLR (with high-entropy addresses) and DEP by default; saying so
  # keeps them if a default changes. scripts/test-windows.sh checks the flags in the programs.
  add_link_options(LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat)
  # mingw's C library has neither the stack protector's nor the fortified functions' checks: libssp does, and
  # the compiler driver links it when the link is told of the protector too.
  add_link_options(-fstack-protector-strong)
else()
  # Position-independent executables are the compiler's default on Debian (the package check asserts them).
  # CMake's POSITION_INDEPENDENT_CODE would compile the tests' shared precompiled header with -fPIC and the
  # test programs with -fPIE, which GCC refuses to mix.
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
