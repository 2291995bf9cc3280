# Installs the program and its README, and describes the packages that
# `cpack` makes in the build folder: a Debian package (cpack -G DEB) and, for
# the Windows build, a ZIP (cpack -G ZIP).
if(WIN32)
  # The ZIP unpacks to one folder holding accounts.exe and README.md.
  install(TARGETS accounts RUNTIME DESTINATION .)
  install(FILES README.md DESTINATION .)
else()
  include(GNUInstallDirs)
  install(TARGETS accounts RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(ACCOUNTS_PACKAGE_MAINTAINER "Seed 5e1a514f maintainers <maintainers@users.noreply.c-seed-5e1a514f.example>"
  CACHE STRING "Who answers for the packages")
set(CPACK_PACKAGE_VENDOR "accounts maintainers")
set(CPACK_PACKAGE_CONTACT ${ACCOUNTS_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-console program for a household's current and savings accounts")
set(CPACK_PACKAGE_DESCRIPTION "Keeps one household's money in a current account and a savings account, \
as five small text files in the folder it is started from. It shows both accounts with their totals, records \
dated transactions, keeps the current account between 2000 and 3000 by moving whole hundreds to or from \
savings, and posts standing monthly transactions once for every month that has passed.")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ACCOUNTS_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The library packages the program needs are worked out by dpkg-shlibdeps
# (Debian: dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
else()
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
