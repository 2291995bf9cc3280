# Installs the program, its README, the details behind it
# (doc/files-and-failures.md, kept in a folder doc beside the README so that
# the README's links work where it is installed), the manual page and the
# licence, and describes
# the packages that `cpack` makes in the build folder: a Debian package
# (cpack -G DEB) and, for the Windows build, a ZIP (cpack -G ZIP).
# The project's developers, at an address of the reserved .invalid domain: the
# project has no mailing list of its own. A packager who answers for a
# package sets their own.
set(ACCOUNTS_PACKAGE_MAINTAINER "accounts developers <developers@accounts.invalid>"
  CACHE STRING "Who answers for the packages")
set(ACCOUNTS_MANUAL ${PROJECT_SOURCE_DIR}/doc/accounts.1)
set(ACCOUNTS_DETAILS ${PROJECT_SOURCE_DIR}/doc/files-and-failures.md)
if(WIN32)
  # The ZIP unpacks to one folder holding accounts.exe, README.md with
  # doc/files-and-failures.md, the manual page as text (accounts.txt) and the
  # licence, named so that a double-click opens them.
  add_custom_command(OUTPUT accounts.txt
    COMMAND ${CMAKE_COMMAND} -DMANUAL=${ACCOUNTS_MANUAL} -DTEXT=accounts.txt
      -P ${PROJECT_SOURCE_DIR}/cmake/render_manual.cmake
    DEPENDS ${ACCOUNTS_MANUAL} ${PROJECT_SOURCE_DIR}/cmake/render_manual.cmake)
  add_custom_target(accounts_manual DEPENDS accounts.txt)
  install(TARGETS accounts RUNTIME DESTINATION .)
  install(FILES README.md ${CMAKE_BINARY_DIR}/accounts.txt DESTINATION .)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
  install(FILES ${ACCOUNTS_DETAILS} DESTINATION doc)
else()
  include(GNUInstallDirs)
  # The manual page is compressed, as Debian has them.
  add_custom_command(OUTPUT accounts.1.gz
    COMMAND ${CMAKE_COMMAND} -DINPUT=${ACCOUNTS_MANUAL} -DOUTPUT=accounts.1.gz
      -P ${PROJECT_SOURCE_DIR}/cmake/gzip_file.cmake
    DEPENDS ${ACCOUNTS_MANUAL} ${PROJECT_SOURCE_DIR}/cmake/gzip_file.cmake)
  # Debian wants a changelog beside the copyright file.
  configure_file(cmake/changelog.in changelog @ONLY)
  add_custom_command(OUTPUT changelog.gz
    COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_BINARY_DIR}/changelog -DOUTPUT=changelog.gz
      -P ${PROJECT_SOURCE_DIR}/cmake/gzip_file.cmake
    DEPENDS ${CMAKE_BINARY_DIR}/changelog ${PROJECT_SOURCE_DIR}/cmake/gzip_file.cmake)
  add_custom_target(accounts_manual DEPENDS accounts.1.gz changelog.gz)
  # The licence as Debian's machine-readable copyright file states it.
  file(READ LICENSE ACCOUNTS_LICENSE)
  string(REGEX REPLACE "\n\n" "\n.\n" ACCOUNTS_LICENSE "${ACCOUNTS_LICENSE}")
  string(REGEX REPLACE "\n([^\n])" "\n \\1" ACCOUNTS_LICENSE "${ACCOUNTS_LICENSE}")
  file(READ cmake/copyright.in ACCOUNTS_COPYRIGHT)
  file(WRITE ${CMAKE_BINARY_DIR}/copyright "${ACCOUNTS_COPYRIGHT} ${ACCOUNTS_LICENSE}")
  install(TARGETS accounts RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES README.md ${CMAKE_BINARY_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${ACCOUNTS_DETAILS} DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc)
  install(FILES ${CMAKE_BINARY_DIR}/accounts.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
# Building the program builds its manual page, so that installing after
# `cmake --build build --target accounts` finds it.
add_dependencies(accounts accounts_manual)

set(CPACK_PACKAGE_VENDOR "accounts developers")
set(CPACK_PACKAGE_CONTACT ${ACCOUNTS_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-console program for a household's current and savings accounts")
# Lines of at most 80 characters, as Debian wants them.
set(CPACK_PACKAGE_DESCRIPTION "Keeps one household's money in a current account and a savings account,
as five small text files in the folder it is started from. It shows both
accounts with their totals, records dated transactions, keeps the current
account between 2000 and 3000 by moving whole hundreds to or from savings,
and posts standing monthly transactions once for every month that has passed.")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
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
