# Decides whether the tests are built (ACCOUNTS_WITH_TESTS). The program needs
# nothing but a compiler; only the tests need GoogleTest.
#   ACCOUNTS_TESTS=AUTO  builds them when GoogleTest is found, else says so in one line
#   ACCOUNTS_TESTS=ON    stops the configure step when GoogleTest is missing
#   ACCOUNTS_TESTS=OFF   leaves them out
if(WIN32)
  # Cross builds have no GoogleTest for Windows installed: tests/ builds it
  # from the sources that Debian's googletest package ships.
  set(ACCOUNTS_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the Windows build")
  set(accounts_googletest_hint "its sources in ${ACCOUNTS_GOOGLETEST_SOURCE}, Debian: googletest")
  if(EXISTS ${ACCOUNTS_GOOGLETEST_SOURCE}/CMakeLists.txt)
    set(ACCOUNTS_GOOGLETEST_FOUND TRUE)
  else()
    set(ACCOUNTS_GOOGLETEST_FOUND FALSE)
  endif()
elseif(ACCOUNTS_TESTS)
  set(accounts_googletest_hint "Debian: libgtest-dev")
  find_package(GTest QUIET)
  set(ACCOUNTS_GOOGLETEST_FOUND ${GTest_FOUND})
endif()

string(TOUPPER "${ACCOUNTS_TESTS}" accounts_tests_choice)
if(accounts_tests_choice STREQUAL "AUTO")
  set(ACCOUNTS_WITH_TESTS ${ACCOUNTS_GOOGLETEST_FOUND})
  if(NOT ACCOUNTS_WITH_TESTS)
    message(STATUS "GoogleTest not found: the tests are left out (${accounts_googletest_hint})")
  endif()
elseif(ACCOUNTS_TESTS)
  if(NOT ACCOUNTS_GOOGLETEST_FOUND)
    message(FATAL_ERROR "The tests need GoogleTest, which was not found (${accounts_googletest_hint}).")
  endif()
  set(ACCOUNTS_WITH_TESTS TRUE)
else()
  set(ACCOUNTS_WITH_TESTS FALSE)
endif()
