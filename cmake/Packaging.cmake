# A Debian package of the installed files, built by CPack (`cpack -G DEB` in the build folder).
# Include from the top CMakeLists.txt after Install.cmake.

# The copyright file of the package, in Debian's machine-readable form, made from LICENSE so
# the two cannot differ: its copyright line, then its text as the licence paragraph.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
set(holders)
set(license_text)
set(in_text FALSE)
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Copyright \\(c\\) (.+)$")
    set(holders "${CMAKE_MATCH_1}")
    set(in_text TRUE)
  elseif(in_text AND line STREQUAL "")
    string(APPEND license_text " .\n")
  elseif(in_text)
    string(APPEND license_text " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" license_text "${license_text}")
set(TARVO_COPYRIGHT ${PROJECT_BINARY_DIR}/copyright)
file(WRITE ${TARVO_COPYRIGHT}
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: ${PROJECT_NAME}\n\n"
     "Files: *\n"
     "Copyright: ${holders}\n"
     "License: Expat\n"
     "${license_text}")

# The package's change log, compressed as the manual pages are.
set(TARVO_CHANGELOG ${PROJECT_BINARY_DIR}/changelog)
add_custom_command(
  OUTPUT ${TARVO_CHANGELOG}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${TARVO_CHANGELOG}
  COMMAND gzip -9nf ${TARVO_CHANGELOG}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the package's change log")
add_custom_target(tarvo_changelog ALL DEPENDS ${TARVO_CHANGELOG}.gz)
install(FILES ${TARVO_COPYRIGHT} ${TARVO_CHANGELOG}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(TARGET tarvo_python_core)
  install(FILES ${TARVO_COPYRIGHT} ${TARVO_CHANGELOG}.gz DESTINATION share/doc/python3-tarvo
          COMPONENT python)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TARVO")
set(CPACK_PACKAGE_CONTACT "TARVO developers <tarvo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fuel-oil calculator for the terminal")
# The long description, below the summary line; CPack indents each line by one space, and
# Debian wants them within 80 columns.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "tarvo is an interactive single-screen sheet for the engineer who adjusts
the heater of a diesel engine or an oil burner: from the density, a viscosity,
the ash, water and sulphur contents it computes the operation temperature or
viscosity, the density at it, the CCAI, the specific energy and the air for
combustion, and judges the ignition quality.
tarvo-calc gives the same figures for scripts, CSV batches and
viscosity-temperature charts.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies found from the programs' shared libraries: lower bounds only, since the
# programs use no private symbol of the C library.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders as Debian wants them, whatever the umask of the one who builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
# With the Python module, a second package from the same build: python3-tarvo.
if(TARGET tarvo_python_core)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL tarvo python)
  set(CPACK_DEBIAN_TARVO_PACKAGE_NAME tarvo)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-tarvo)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # The module is built for the python3 of the build (its file name says which); NumPy for its
  # arrays. pandas and Dask serve it when they are there.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3 (>= ${TARVO_PYTHON_VERSION}), python3-numpy")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-pandas, python3-distributed")
  # Each package's summary is the first line of its own description.
  set(CPACK_DEBIAN_TARVO_DESCRIPTION
      "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
      "fuel-oil calculator for Python, NumPy and pandas
The Python module tarvo computes the sheet of the fuel-oil calculator tarvo
for many oils at once: tarvo.sheet() takes NumPy arrays, pandas Series or a
DataFrame of densities, viscosities, contents and operation settings, one oil
a row, and gives a DataFrame of the figures and verdicts, as tarvo-calc gives
them. It serves Dask's map_partitions as it stands.")
endif()
# The same commit gives the same bytes: the files' time stamps from the last commit.
set(CPACK_TARVO_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageDate.cmake)
include(CPack)
