# Fails unless the documents in SOURCE_DIR that carry the version name VERSION: every manual
# page in man/ in its title line, the package's change log in its newest entry.
# Run with cmake -DVERSION=... -DSOURCE_DIR=... -P this file.
string(REPLACE "." "\\." version "${VERSION}")
set(faults)

file(GLOB pages ${SOURCE_DIR}/man/*.1)
if(NOT pages)
  list(APPEND faults "no manual pages in ${SOURCE_DIR}/man")
endif()
foreach(page IN LISTS pages)
  file(STRINGS ${page} title REGEX "^\\.TH ")
  if(NOT title MATCHES "\"TARVO ${version}\"")
    list(APPEND faults "${page}: title line '${title}' does not name \"TARVO ${VERSION}\"")
  endif()
endforeach()

file(STRINGS ${SOURCE_DIR}/packaging/changelog entry LIMIT_COUNT 1)
if(NOT entry MATCHES "^tarvo \\(${version}\\) ")
  list(APPEND faults "packaging/changelog: newest entry '${entry}' is not version ${VERSION}")
endif()

if(faults)
  string(JOIN "\n" report ${faults})
  message(FATAL_ERROR "${report}\nThe project's version is set in cmake/Version.cmake.")
endif()
message(STATUS "the manual pages and the change log name version ${VERSION}")
