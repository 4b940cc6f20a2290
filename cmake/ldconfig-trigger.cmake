# Run by cpack after it has made the packages. CPack gives a package with a shared library in /usr/lib maintainer
# scripts that call ldconfig; Debian wants dpkg's ldconfig trigger instead, which the runtime package activates
# (packaging/libvelkor1/triggers), so its package is rebuilt without those scripts.
include("${CMAKE_CURRENT_LIST_DIR}/repack-package.cmake")

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${deb}" NAME)
  if(NOT name MATCHES "^${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME}_.*\\.deb$")
    continue()
  endif()
  set(tree "${deb}.tree")
  unpack_package("${deb}" "${tree}")
  file(REMOVE "${tree}/DEBIAN/postinst" "${tree}/DEBIAN/postrm")
  repack_package("${tree}" "${deb}")
endforeach()
