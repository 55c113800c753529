# A Debian package of the installed files, built by CPack (`cpack -G DEB` in the build folder).
# Include from the top CMakeLists.txt after Install.cmake.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TARVO")
set(CPACK_PACKAGE_CONTACT "TARVO developers <tarvo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fuel-oil calculator for the terminal")
# The long description, below the summary line; CPack indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "tarvo is an interactive single-screen sheet for the engineer who adjusts the heater of a
diesel engine or an oil burner: from the density, a viscosity, the ash, water and sulphur
contents it computes the operation temperature or viscosity, the density at it, the CCAI,
the specific energy and the air for combustion, and judges the ignition quality.
tarvo-calc gives the same figures for scripts, CSV batches and viscosity-temperature charts.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies found from the programs' shared libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
