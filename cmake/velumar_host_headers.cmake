# Header-only libraries Debian installs for the host only (Asio, CLI11) serve a cross build as
# well. The host's /usr/include cannot go on the cross compiler's path, so an interface target
# gets a folder of links to just the library's own headers.
#
#   velumar_host_headers(target FIND header OFFER entry...)
#     FIND   a header that must exist in /usr/include (asio.hpp, CLI/CLI.hpp)
#     OFFER  the files and folders of /usr/include to offer (asio.hpp asio, CLI)
function(velumar_host_headers target)
  cmake_parse_arguments(arg "" "FIND" "OFFER" ${ARGN})
  set(marker ${arg_FIND})
  if(TARGET ${target})
    return()
  endif()
  find_path(${target}_INCLUDE_DIR NAMES ${marker} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
            NO_DEFAULT_PATH)
  if(NOT ${target}_INCLUDE_DIR)
    message(FATAL_ERROR "${marker} not found in /usr/include (tools/install-deps)")
  endif()
  add_library(${target} INTERFACE)
  if(CMAKE_CROSSCOMPILING)
    set(folder ${CMAKE_BINARY_DIR}/host-headers/${target})
    file(MAKE_DIRECTORY ${folder})
    foreach(entry ${arg_OFFER})
      file(CREATE_LINK ${${target}_INCLUDE_DIR}/${entry} ${folder}/${entry} SYMBOLIC)
    endforeach()
    target_include_directories(${target} SYSTEM INTERFACE ${folder})
  endif()
endfunction()
