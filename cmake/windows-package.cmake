# The Windows zip, velkor-<version>-windows-x86_64.zip: the two programs at the top of its folder, the README,
# the licence, the manual pages as HTML in doc/, and the static library with its headers, CMake and pkg-config
# files (cmake/library-install.cmake) in lib/ and include/. `cmake --build --preset windows --target package`
# makes it.
install(TARGETS velkor velkor-filter RUNTIME DESTINATION . COMPONENT program)
install(FILES README.md LICENSE DESTINATION . COMPONENT program)
# velkor-filter --version names the licence beside it.
set_property(SOURCE src/filter/installed_copyright.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  VELKOR_COPYRIGHT_FROM_BINDIR="LICENSE")

# Windows has no man; the pages become HTML, which any browser shows.
find_program(VELKOR_MANDOC mandoc REQUIRED)
file(GLOB velkor_manual_pages CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/man/*.[1-9]")
foreach(page IN LISTS velkor_manual_pages)
  get_filename_component(name "${page}" NAME)
  set(html "${PROJECT_BINARY_DIR}/doc/${name}.html")
  add_custom_command(
    OUTPUT "${html}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/doc"
    COMMAND ${VELKOR_MANDOC} -T html "${page}" > "${html}"
    DEPENDS "${page}"
    COMMENT "Writing ${name} as HTML"
    VERBATIM)
  list(APPEND velkor_html_pages "${html}")
endforeach()
add_custom_target(velkor_html_pages ALL DEPENDS ${velkor_html_pages})
install(FILES ${velkor_html_pages} DESTINATION doc COMPONENT program)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME velkor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME velkor-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Everything in the one zip; the programs without their debug information.
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
