# Cross build for browsers (and Node, which runs the tests) with Debian's emscripten. The
# libraries it links (SDL2, SDL2_ttf, SDL2_image, FreeType, SQLite, GoogleTest) are built by
# scripts/web-deps into a cache whose prefix is given as GELMO_WEB_PREFIX (a cache variable or
# the environment). scripts/web and scripts/test-web set everything up; see docs/web.md.
if(NOT DEFINED GELMO_WEB_PREFIX)
  set(GELMO_WEB_PREFIX "$ENV{GELMO_WEB_PREFIX}" CACHE PATH "Prefix of the libraries built by scripts/web-deps")
endif()
# try_compile projects read this file again: hand them the prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GELMO_WEB_PREFIX)
if(NOT GELMO_WEB_PREFIX OR NOT EXISTS "${GELMO_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "GELMO_WEB_PREFIX must name the libraries built by scripts/web-deps "
                      "(it prints the prefix on its last line); got '${GELMO_WEB_PREFIX}'")
endif()

if(DEFINED ENV{EMSCRIPTEN})
  set(_emscripten_root "$ENV{EMSCRIPTEN}")
else()
  set(_emscripten_root /usr/share/emscripten)
endif()
include(${_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)

# Emscripten's toolchain searches its own sysroot only: add the libraries' prefix to it.
list(APPEND CMAKE_FIND_ROOT_PATH "${GELMO_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${GELMO_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${GELMO_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The output runs under Node for the tests and the headless runs. Node 18 and later load the
# .wasm with fetch() unless told not to, and fetch cannot read a file: path.
find_program(GELMO_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${GELMO_NODE};--no-experimental-fetch")

# Emscripten's own SDL (version 1) headers would shadow SDL2's. Exceptions are caught (the store,
# the command line and the tests rely on it); libc++ 13's gaps are filled by the game's own
# header, put in front of every C++ file. Clang 14 finds the coroutine types under their old
# names and says so on every coroutine.
set(_web_dir "${CMAKE_CURRENT_LIST_DIR}/../src/platform/web")
get_filename_component(_web_dir "${_web_dir}" ABSOLUTE)
set(CMAKE_C_FLAGS_INIT "-sUSE_SDL=0")
set(CMAKE_CXX_FLAGS_INIT "-sUSE_SDL=0 -fexceptions -isystem ${_web_dir}/include -include ${_web_dir}/libcxx_compat.hpp -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sUSE_SDL=0 -fexceptions -sALLOW_MEMORY_GROWTH=1")
