# Installs libvelkor for other programs: the library, its headers, a pkg-config file and a CMake package that
# gives the imported target velkor::velkor.
include(CMakePackageConfigHelpers)

set(velkor_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/velkor)

install(TARGETS libvelkor EXPORT velkor-targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
)
install(DIRECTORY include/velkor DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/include/velkor/version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/velkor
  COMPONENT development)
install(EXPORT velkor-targets NAMESPACE velkor:: DESTINATION ${velkor_cmake_dir} COMPONENT development)

configure_package_config_file(cmake/velkor-config.cmake.in ${PROJECT_BINARY_DIR}/velkor-config.cmake
  INSTALL_DESTINATION ${velkor_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/velkor-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/velkor-config.cmake ${PROJECT_BINARY_DIR}/velkor-config-version.cmake
  DESTINATION ${velkor_cmake_dir} COMPONENT development)

# The pkg-config file finds the prefix from its own place, so that the installed tree can move; under /usr it
# names the prefix, so that pkg-config recognises the system's directories and leaves them out of the flags.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(velkor_pc_prefix /usr)
else()
  file(RELATIVE_PATH velkor_pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
  set(velkor_pc_prefix "\${pcfiledir}/${velkor_pc_to_prefix}")
endif()

# The library is C++ inside, so a program that links its archive links the C++ runtime too. A static install
# holds the archive alone, so even a plain `pkg-config --libs` (no --static) must name the runtime: it goes
# into Libs. A shared library brings the runtime along by itself, and leaves it to Libs.private.
set(velkor_cxx_runtime "-lstdc++ -lm")
if(BUILD_SHARED_LIBS)
  set(velkor_pc_libs "")
  set(velkor_pc_libs_private "${velkor_cxx_runtime}")
else()
  set(velkor_pc_libs " ${velkor_cxx_runtime}")
  set(velkor_pc_libs_private "")
endif()
configure_file(cmake/velkor.pc.in ${PROJECT_BINARY_DIR}/velkor.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/velkor.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

# The programs installed beside a shared libvelkor outside the system's library directories find it all the same.
list(FIND CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES ${CMAKE_INSTALL_FULL_LIBDIR} velkor_libdir_is_system)
if(BUILD_SHARED_LIBS AND velkor_libdir_is_system EQUAL -1)
  file(RELATIVE_PATH velkor_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  set_target_properties(velkor velkor-filter PROPERTIES INSTALL_RPATH "$ORIGIN/${velkor_bin_to_lib}")
endif()
