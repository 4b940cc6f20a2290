# Installation of the programs under GNU directories (cmake/library-install.cmake installs the library), and the
# Debian packages of the same files, split the Debian way by install component: `program` is the package velkor,
# `runtime` the shared library's libvelkor1, `development` the header, link and build files of libvelkor-dev,
# `python` the Python module of python3-velkor (with VELKOR_PYTHON).
# A component without install rules makes no package; the `package` preset builds all four.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME velkor)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libvelkor${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvelkor-dev)
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-velkor)

# Manual pages and changelogs are installed compressed the Debian way: gzip -9n leaves out the name and the time,
# so the same text always gives the same bytes.
find_program(VELKOR_GZIP gzip REQUIRED)
function(velkor_compress source output_variable)
  get_filename_component(name "${source}" NAME)
  set(output "${PROJECT_BINARY_DIR}/compressed/${name}.gz")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${PROJECT_BINARY_DIR}/compressed/${name}"
    COMMAND ${VELKOR_GZIP} -9nf "${PROJECT_BINARY_DIR}/compressed/${name}"
    DEPENDS "${source}"
    COMMENT "Compressing ${name}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY velkor_compressed_files "${output}")
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

# Every package holds the copyright and the changelog in its own documentation folder.
velkor_compress("${PROJECT_SOURCE_DIR}/packaging/changelog" velkor_changelog)
function(velkor_install_package_documents component)
  string(TOUPPER ${component} upper)
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" "${velkor_changelog}"
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME} COMPONENT ${component})
endfunction()

# The programs and their manual pages; the library's interface has the pages of section 3.
foreach(program velkor velkor-filter)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
  endif()
endforeach()
file(GLOB velkor_manual_pages CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/man/*.[1-9]")
foreach(page IN LISTS velkor_manual_pages)
  string(REGEX REPLACE ".*\\.([1-9])$" "\\1" section "${page}")
  set(component program)
  if(section EQUAL 3)
    set(component development)
  endif()
  velkor_compress("${page}" compressed)
  install(FILES "${compressed}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endforeach()
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/velkor COMPONENT program)

velkor_install_package_documents(program)
# velkor-filter --version names the copyright file that the program's package installs, found from the program.
file(RELATIVE_PATH velkor_copyright_from_bindir ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATAROOTDIR}/doc/${CPACK_DEBIAN_PROGRAM_PACKAGE_NAME}/copyright)
set_property(SOURCE src/filter/installed_copyright.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS VELKOR_COPYRIGHT_FROM_BINDIR="${velkor_copyright_from_bindir}")
velkor_install_package_documents(development)
# The library's examples, to copy and build against the installed library.
set(velkor_examples_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME}/examples)
install(FILES examples/c/translate.c examples/c/own_vocabulary.c DESTINATION ${velkor_examples_dir}/c
  COMPONENT development)
install(FILES examples/cmake-consumer/CMakeLists.txt examples/cmake-consumer/main.cpp
  DESTINATION ${velkor_examples_dir}/cmake-consumer COMPONENT development)
if(BUILD_SHARED_LIBS)
  velkor_install_package_documents(runtime)
endif()
if(VELKOR_PYTHON)
  velkor_install_package_documents(python)
endif()

get_property(velkor_compressed_files GLOBAL PROPERTY velkor_compressed_files)
add_custom_target(velkor_compressed_documents ALL DEPENDS ${velkor_compressed_files})

set(CPACK_PACKAGE_NAME velkor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velkor Translator Project")
set(CPACK_PACKAGE_CONTACT "Marten Quillfeather <marten.quillfeather@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://velkor.example.org/")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})

set(CPACK_DEB_COMPONENT_INSTALL ON)
# One package for each component that has install rules, even when only one has: CPack's own default would
# make a lone component a package of everything. A file installed with no component shows up as a package
# of its own, which the package checks reject.
get_cmake_property(CPACK_COMPONENTS_ALL COMPONENTS)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The packaging step, not the install, strips the binaries: their debug information goes into -dbgsym packages.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# What CPack's packages still need is done after it, on them (see the script).
list(APPEND CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/finish-packages.cmake")

# Each description's first line is its summary; no line is longer than 80 characters in the control file. An
# empty common summary keeps CPack from putting the project's one before each package's own.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(velkor_about "Velkor is the invented slang of a novel's teenagers. velkor translates English
into it word by word, with a vocabulary of 563 word pairs, and back again.")
# Every form the translator comes in, each built from the same sources.
set(velkor_elsewhere "The translator comes as the programs of the package velkor, as the library
libvelkor1, as the Python 3 module of python3-velkor, as the npm package velkor
for JavaScript and as a translator page for the web browser.")

set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "translate English text into Velkor slang, word by word, and back
${velkor_about}
.
This package holds two programs. velkor translates a file into another, or onto
the screen, with its banner, help, vocabulary listing and about screens.
velkor-filter translates files or standard input onto standard output and
nothing else, for pipelines: it keeps the case of every word, leaves words it
does not know as they are, translates large files with several threads and
shows its progress on request. Both come with manual pages and completion for
bash, zsh and fish.
.
${velkor_elsewhere}")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "English to Velkor slang translation library
${velkor_about}
.
This package holds the shared library, which translates text fed to it in
pieces of any size.
.
${velkor_elsewhere}")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "English to Velkor slang translation library (development files)
${velkor_about}
.
This package holds the C and C++ headers, the pkg-config and CMake files, the
manual page of the library's interface, and examples of a C program and a CMake
project that use it.
.
${velkor_elsewhere}")

set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "English to Velkor slang translation for Python 3
${velkor_about}
.
This package holds the Python 3 module velkor, which translates str and bytes
through the library, a whole text at once or in pieces.
.
${velkor_elsewhere}")
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${velkor_python_depends}")

if(BUILD_SHARED_LIBS)
  # The shared library's shlibs and symbols files tell dpkg-shlibdeps what a program built against it depends on;
  # the symbols file lists the exported interface, which the package checks hold to the library's exports.
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    "${PROJECT_SOURCE_DIR}/packaging/libvelkor1/symbols;${PROJECT_SOURCE_DIR}/packaging/libvelkor1/triggers")
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # dpkg-shlibdeps finds the library of the sibling package in the build tree, which has no shlibs file for it:
  # the program's dependency on it is written out.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${PROJECT_BINARY_DIR}")
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} (>= ${PROJECT_VERSION})")
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} (= ${PROJECT_VERSION})")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} (>= ${PROJECT_VERSION}), ${velkor_python_depends}")
endif()

include(CPack)
