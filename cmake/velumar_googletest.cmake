# GoogleTest for the tests: Debian's package on the host. No GoogleTest is installed for a
# cross build's target, so it is built from the sources Debian's googletest package puts on the
# host, and the test executables run through the emulator (wine).
if(CMAKE_CROSSCOMPILING)
  find_path(VELUMAR_GOOGLETEST_SOURCE_DIR NAMES googletest/include/gtest/gtest.h
    PATHS /usr/src/googletest NO_CMAKE_FIND_ROOT_PATH DOC "GoogleTest sources for a cross build")
  if(NOT VELUMAR_GOOGLETEST_SOURCE_DIR)
    message(FATAL_ERROR "GoogleTest sources not found; set VELUMAR_GOOGLETEST_SOURCE_DIR")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${VELUMAR_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)
