# The core's folders include one way: response/ only itself, screen/ response/ and itself,
# answer/ the two below it; none of them anything above the core.
#   cmake -DSOURCE_DIR=<tree> -P core_layers.cmake
cmake_minimum_required(VERSION 3.25)

set(below_response response)
set(below_screen response screen)
set(below_answer response screen answer)

set(problems "")
foreach(folder response screen answer)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h
       ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "^#include \"([^/\"]*)/" prefix "${line}")
      if(NOT CMAKE_MATCH_1 IN_LIST below_${folder})
        string(APPEND problems "\n  ${source}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "includes against the core's order:${problems}")
endif()
