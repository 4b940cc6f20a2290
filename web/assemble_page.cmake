# Writes the translator page PAGE: SOURCE/shell.html with the page's style and script, and the translator's
# module, which is the npm package's module MODULE followed by the page's worker, in their places.
file(READ ${SOURCE}/page.css VELKOR_PAGE_STYLE)
file(READ ${SOURCE}/block_view.js block_view)
file(READ ${SOURCE}/source_editor.js source_editor)
file(READ ${SOURCE}/page.js page_script)
# One script: block_view.js's "use strict" holds for all of it.
set(VELKOR_PAGE_SCRIPT "${block_view}\n${source_editor}\n${page_script}")
file(READ ${MODULE} package_module)
file(READ ${SOURCE}/translator_worker.js worker)
set(VELKOR_TRANSLATOR_MODULE "${package_module}\n${worker}")

# The module is the text of a script element, which its first "</script" would end.
string(TOLOWER "${VELKOR_TRANSLATOR_MODULE}" module_text)
string(FIND "${module_text}" "</script" end_tag)
if(NOT end_tag EQUAL -1)
  message(FATAL_ERROR "${MODULE} holds \"</script\" at ${end_tag}: it cannot go inside the page's script element")
endif()

configure_file(${SOURCE}/shell.html ${PAGE} @ONLY)
