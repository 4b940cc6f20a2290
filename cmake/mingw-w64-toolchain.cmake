# Cross-builds for 64-bit Windows with Debian's mingw-w64, on its POSIX-threads compiler, so that std::thread
# and the atomic waits of velkor-filter's workers are there.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(velkor_mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${velkor_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${velkor_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${velkor_mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${velkor_mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs run under wine where the build runs them (the tests' discovery among them).
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
