# The author's name and address as src/shared/credits/authorship.hpp, their one place, gives them to both
# programs: VELKOR_AUTHOR_NAME and VELKOR_AUTHOR_EMAIL, for the packages' metadata.
set(velkor_authorship ${PROJECT_SOURCE_DIR}/src/shared/credits/authorship.hpp)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${velkor_authorship})
file(READ ${velkor_authorship} velkor_authorship_text)
foreach(field name email)
  string(TOUPPER ${field} upper)
  if(NOT velkor_authorship_text MATCHES "author_${field} = \"([^\"]+)\"")
    message(FATAL_ERROR "${velkor_authorship} gives no author_${field}")
  endif()
  set(VELKOR_AUTHOR_${upper} "${CMAKE_MATCH_1}")
endforeach()
