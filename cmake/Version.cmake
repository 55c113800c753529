# The version of TARVO, read by every build: the programs' (project()), the browser page's
# about box and the package. The manual pages and packaging/changelog name it too (the test
# documents_name_version keeps them equal to it).
set(TARVO_VERSION 1.6.0)
