# Install rules for both programs and their manual pages (section 1). Include from the top
# CMakeLists.txt after every add_subdirectory, so that the program targets exist.
include(GNUInstallDirs)

# The pages carry the project's version; they are installed compressed, as manuals are.
set(TARVO_MAN_DIR ${PROJECT_BINARY_DIR}/man)
foreach(page tarvo tarvo-calc)
  set(TARVO_VERSION ${PROJECT_VERSION})
  configure_file(${PROJECT_SOURCE_DIR}/tools/tarvo-calc/man/${page}.1 ${TARVO_MAN_DIR}/${page}.1
                 @ONLY)
  file(ARCHIVE_CREATE OUTPUT ${TARVO_MAN_DIR}/${page}.1.gz PATHS ${TARVO_MAN_DIR}/${page}.1
       FORMAT raw COMPRESSION GZip)
endforeach()

if(TARGET tarvo)
  install(TARGETS tarvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${TARVO_MAN_DIR}/tarvo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
if(TARGET tarvo-calc)
  install(TARGETS tarvo-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${TARVO_MAN_DIR}/tarvo-calc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
