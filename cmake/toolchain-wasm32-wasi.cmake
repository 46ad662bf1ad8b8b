# The web page's module: WebAssembly for the WASI system interface, with Debian's clang 19, lld 19, libc++ and
# wasi-libc (clang-19 lld-19 libc++-19-dev-wasm32 libclang-rt-19-dev-wasm32 wasi-libc). The module runs on the
# page's own thread: libc++ is built without threads, and exceptions are off (no wasm exception handling).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(TOLVARINE_WEB ON)

set(wasm_target wasm32-wasi)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_ASM_COMPILER clang-19)
set(CMAKE_C_COMPILER_TARGET ${wasm_target})
set(CMAKE_CXX_COMPILER_TARGET ${wasm_target})
set(CMAKE_ASM_COMPILER_TARGET ${wasm_target})
# Debian puts the target's headers in /usr/include/wasm32-wasi and its libraries in /usr/lib/wasm32-wasi,
# where clang looks with /usr as the system root.
set(CMAKE_SYSROOT /usr)
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -mexec-model=reactor")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
