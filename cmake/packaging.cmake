# Installation under GNU directories and a Debian package of the same files.
include(GNUInstallDirs)

# Manual pages and the changelog are installed compressed the Debian way: gzip -9n leaves out the name and the
# time, so the same text always gives the same bytes.
find_program(VELKOR_GZIP gzip REQUIRED)
set(velkor_compressed)
function(velkor_gzip source destination)
  get_filename_component(name "${source}" NAME)
  set(copy "${PROJECT_BINARY_DIR}/compressed/${name}")
  add_custom_command(
    OUTPUT "${copy}.gz"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${copy}"
    COMMAND ${VELKOR_GZIP} -9nf "${copy}"
    DEPENDS "${source}"
    COMMENT "Compressing ${name}"
    VERBATIM)
  install(FILES "${copy}.gz" DESTINATION "${destination}")
  set(velkor_compressed ${velkor_compressed} "${copy}.gz" PARENT_SCOPE)
endfunction()

install(TARGETS velkor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
velkor_gzip("${PROJECT_SOURCE_DIR}/man/velkor.1" ${CMAKE_INSTALL_MANDIR}/man1)
velkor_gzip("${PROJECT_SOURCE_DIR}/packaging/changelog" ${CMAKE_INSTALL_DOCDIR})
install(FILES README.md packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
add_custom_target(velkor_compressed_docs ALL DEPENDS ${velkor_compressed})

set(CPACK_PACKAGE_NAME velkor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velkor Translator Project")
set(CPACK_PACKAGE_CONTACT "Marten Quillfeather <marten.quillfeather@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://velkor.example.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "translate English text into Velkor slang, word by word, and back")
set(CPACK_PACKAGE_DESCRIPTION "velkor is a command-line filter that replaces every word of a text that its
vocabulary of 563 word pairs knows by its Velkor counterpart, keeping the case
of the first letter, and passes every other byte through unchanged. With -n it
translates from Velkor back to English.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The packaging step, not the install, strips the binaries: their debug information goes into a -dbgsym package.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)

include(CPack)
