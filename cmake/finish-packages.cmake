# Run by cpack after it has made the packages, for what CMake 3.25's DEB generator cannot be told to do; each
# package that needs it is taken apart into a folder once, changed there, and built again in its place, as
# dpkg-deb builds it with root as every file's owner.
# - The shared library's package: CPack gives any package with a library in /usr/lib maintainer scripts that
#   call ldconfig (unless it brings scripts of its own). Debian wants dpkg's ldconfig trigger instead, which the
#   package activates (packaging/libvelkor1/triggers), so the scripts go.
# - Each -dbgsym package: CPack lists its files in md5sums by their paths in its staging tree, and gives it no
#   documentation. The md5sums get the paths relative to the root, as dpkg wants them, and the documentation
#   folder becomes a link to that of the package it has the symbols of, which it depends on at the same
#   version, as Debian's debug packages have it.

function(drop_ldconfig_scripts tree)
  file(REMOVE "${tree}/DEBIAN/postinst" "${tree}/DEBIAN/postrm")
endfunction()

function(finish_debug_package tree of)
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
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package}" NAME)
  set(tree "${package}.tree")
  if(name MATCHES "^${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME}_.*\\.deb$")
    set(change drop_ldconfig_scripts)
    set(arguments "")
  elseif(name MATCHES "^([^_]+)-dbgsym_.*\\.ddeb$")
    set(change finish_debug_package)
    set(arguments "${CMAKE_MATCH_1}")
  else()
    continue()
  endif()
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  cmake_language(CALL ${change} "${tree}" ${arguments})
  execute_process(COMMAND dpkg-deb --root-owner-group --build "${tree}" "${package}" OUTPUT_QUIET
    COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
