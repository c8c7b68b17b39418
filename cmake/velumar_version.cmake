# version.h in the build tree: the version of project() and, when built from a git checkout, the
# commit. It is written at configure time and looked at again at every build, so a new commit
# shows without configuring again; the file changes (and its users rebuild) only when its text
# does.
#
# velumar_use_version(target): the target may include "version.h" (namespace velumar: kVersion,
# kCommit, kVersionText), and is built after the header is brought up to date.
find_package(Git QUIET)
set(velumar_version_header ${CMAKE_BINARY_DIR}/generated/version.h)
set(velumar_version_command ${CMAKE_COMMAND}
  -DVERSION=${PROJECT_VERSION} -DGIT=${GIT_EXECUTABLE} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
  -DOUTPUT=${velumar_version_header} -P ${CMAKE_CURRENT_LIST_DIR}/write_version.cmake)
execute_process(COMMAND ${velumar_version_command} COMMAND_ERROR_IS_FATAL ANY)
add_custom_target(velumar_version_header COMMAND ${velumar_version_command}
  BYPRODUCTS ${velumar_version_header} VERBATIM)

add_library(velumar_version INTERFACE)
target_include_directories(velumar_version INTERFACE ${CMAKE_BINARY_DIR}/generated)

function(velumar_use_version target)
  target_link_libraries(${target} PRIVATE velumar_version)
  add_dependencies(${target} velumar_version_header)
endfunction()
