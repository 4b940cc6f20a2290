# Installation under GNU directories and a Debian package of the same files.
include(GNUInstallDirs)

install(TARGETS velkor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/velkor.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(TARGETS velkor-filter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(FILES man/velkor-filter.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME velkor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velkor Translator Project")
set(CPACK_PACKAGE_CONTACT "Marten Quillfeather <marten.quillfeather@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "translate English text into Velkor slang, word by word, and back")
set(CPACK_PACKAGE_DESCRIPTION "velkor is a command-line filter that replaces every word of a text that its
vocabulary of 563 word pairs knows by its Velkor counterpart, keeping the case of
the first letter, and passes every other byte through unchanged. With -n it
translates from Velkor back to English.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
