# Cross build for 64-bit ARM (the CPU of nearly every phone) with Debian's cross compiler and
# the arm64 development packages installed through multiarch. Test programs run under
# qemu-user-static, which CMake puts in front of them (test discovery included); the tests
# start the programs they run through it too (GELMO_CHILD_LAUNCHER). scripts/test-arm64 builds
# with the game's own mixer (GELMO_SDL_MIXER=OFF): Debian's arm64 SDL2_mixer does not install
# beside the build machine's own.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)

# Headers and libraries of the target come from multiarch; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# The C++ runtime linked in: the build machine has the cross compiler's copy only, outside the
# multiarch folders where qemu's loader looks; a phone build ships its runtime with it anyway.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc")
