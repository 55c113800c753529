# Install rules for both programs with their manual pages (section 1), the SQLite extension
# and the sample batch. Include from the top CMakeLists.txt after every add_subdirectory, so
# that the targets exist.
include(GNUInstallDirs)
# The programs, their pages and the extension are the package tarvo; the Python module installs
# itself as the component python (tools/tarvo-python).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME tarvo)

# The pages in man/ carry the project's version as they stand (the test
# documents_name_version keeps them equal to it). They are installed compressed as Debian wants
# manuals: gzip at its best and without the name or time stamp, so that the same page gives the
# same bytes.
set(TARVO_MAN_PAGES tarvo tarvo-calc)
set(TARVO_MAN_DIR ${PROJECT_BINARY_DIR}/man)
set(compressed_pages)
foreach(page IN LISTS TARVO_MAN_PAGES)
  set(source ${PROJECT_SOURCE_DIR}/man/${page}.1)
  set(copy ${TARVO_MAN_DIR}/${page}.1)
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVO_MAN_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${source}
    COMMENT "Compressing the manual page ${page}.1")
  list(APPEND compressed_pages ${copy}.gz)
endforeach()
add_custom_target(tarvo_man_pages ALL DEPENDS ${compressed_pages})

# Each program that this build makes (one whose packages are missing is left out).
foreach(program IN LISTS TARVO_MAN_PAGES)
  tarvo_is_built(${program} built)
  if(built)
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${TARVO_MAN_DIR}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
# The SQLite extension is a plug-in, not a library to link against: it goes to a folder of
# the package's own under the multiarch library folder, where Debian keeps plug-ins, and is
# loaded by its path there (`.load /usr/lib/x86_64-linux-gnu/tarvo/tarvo-sqlite` from the
# package). Not directly in a library folder, which would want a soname and ldconfig.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(TARVO_PLUGIN_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/tarvo)
else()
  set(TARVO_PLUGIN_DIR ${CMAKE_INSTALL_LIBDIR}/tarvo)
endif()
# The sanitizer build has no extension (a sanitized module cannot load into the sqlite3 shell).
tarvo_is_built(tarvo-sqlite built)
if(built)
  install(TARGETS tarvo-sqlite LIBRARY DESTINATION ${TARVO_PLUGIN_DIR})
endif()

# The sample batch of the README, for `tarvo-calc --batch`.
install(FILES ${PROJECT_SOURCE_DIR}/examples/oils.csv DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
