# Debian's hardening flags (dpkg-buildflags' "hardening=+all" less what needs the optimiser in
# a Debug build), for every target of a build that runs no sanitizer.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

set(_gelmo_harden_default ON)
if(GELMO_SANITIZE OR GELMO_SANITIZE_THREAD OR GELMO_FUZZ)
  set(_gelmo_harden_default OFF)
endif()
option(GELMO_HARDEN "Build with Debian's hardening flags (PIE, stack protector, fortify, relro, bindnow)"
       ${_gelmo_harden_default})

if(GELMO_HARDEN)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  foreach(_flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "GELMO_HAS${_flag}" _var)
    check_cxx_compiler_flag(${_flag} ${_var})
    if(${_var})
      add_compile_options(${_flag})
    endif()
  endforeach()
  add_compile_options(-Wformat -Werror=format-security
                      "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
