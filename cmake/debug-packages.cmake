# Run by cpack after it has made the packages. CPack's -dbgsym packages list the files in their md5sums by their
# paths in the staging tree, and hold no documentation; each is rebuilt with its md5sums relative to the root, as
# dpkg wants them, and with its documentation folder a link to that of the package it has the symbols of, which
# it depends on at the same version, as Debian's debug packages have it.
include("${CMAKE_CURRENT_LIST_DIR}/repack-package.cmake")

foreach(package_file IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package_file}" NAME)
  if(NOT name MATCHES "^([^_]+)-dbgsym_.*\\.ddeb$")
    continue()
  endif()
  set(of "${CMAKE_MATCH_1}")
  set(tree "${package_file}.tree")
  unpack_package("${package_file}" "${tree}")
  file(MAKE_DIRECTORY "${tree}/usr/share/doc")
  file(CREATE_LINK "${of}" "${tree}/usr/share/doc/${of}-dbgsym" SYMBOLIC)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/usr/*")
  list(SORT files)
  set(md5sums "")
  foreach(file IN LISTS files)
    if(NOT IS_SYMLINK "${tree}/${file}")
      file(MD5 "${tree}/${file}" sum)
      string(APPEND md5sums "${sum}  ${file}\n")
    endif()
  endforeach()
  file(WRITE "${tree}/DEBIAN/md5sums" "${md5sums}")
  repack_package("${tree}" "${package_file}")
endforeach()
