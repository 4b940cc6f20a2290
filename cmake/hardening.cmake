# The hardening that Debian's dpkg-buildflags gives a package build, for the optimised builds that get installed
# and packaged. The sanitizer and fuzzing builds go without: they bring their own checks, and _FORTIFY_SOURCE
# needs optimisation and would hide faults from AddressSanitizer's own interceptors. WebAssembly goes without
# too: the page is no Debian binary, and emscripten's C library has no stack protector to link against.
if(VELKOR_SANITIZE OR VELKOR_FUZZ OR EMSCRIPTEN)
  return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(velkor_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_compile_definitions($<${velkor_optimised}:_FORTIFY_SOURCE=2>)
# Windows executables have no ELF relocations to make read-only; there the stack protector is a library of
# its own (libssp), which the compiler links only when told of the protector at the link too.
if(WIN32)
  add_link_options(-fstack-protector-strong)
else()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# Debug information in the release build too, as dpkg-buildflags has it: the packaging step moves it into a
# -dbgsym package and strips the binaries it ships.
string(APPEND CMAKE_C_FLAGS_RELEASE " -g")
string(APPEND CMAKE_CXX_FLAGS_RELEASE " -g")
