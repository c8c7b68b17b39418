# Writes version.h: cmake -DVERSION=... -DGIT=... -DSOURCE_DIR=... -DOUTPUT=... -P write_version.cmake
# The commit is the short hash of HEAD, with "-modified" when tracked files differ from it;
# none when the sources are not a git checkout (a release tarball) or git is missing.
set(commit "")
if(GIT AND EXISTS ${SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(commit "")
  else()
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
      OUTPUT_VARIABLE changes ERROR_QUIET)
    if(changes)
      string(APPEND commit "-modified")
    endif()
  endif()
endif()
set(text "${VERSION}")
if(commit)
  string(APPEND text " (${commit})")
endif()
set(header "// Written by cmake/write_version.cmake at build time; do not edit.
#pragma once

#include <string_view>

namespace velumar {

// project(VERSION) of the top CMakeLists.txt.
inline constexpr std::string_view kVersion = \"${VERSION}\";
// The git commit built from; empty when the sources were not a checkout.
inline constexpr std::string_view kCommit = \"${commit}\";
// What --version prints after the program's name.
inline constexpr std::string_view kVersionText = \"${text}\";

}  // namespace velumar
")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL header)
  file(WRITE ${OUTPUT} "${header}")
endif()
