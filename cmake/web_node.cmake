# Every program of the web build but the page runs under Node (the tests, the tools the tests
# start, the benchmarks, gelmo_node): the real file system, the runtime ended at exit so that
# the exit code reaches the shell.
get_property(_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(_t ${_targets})
  get_target_property(_type ${_t} TYPE)
  if(_type STREQUAL "EXECUTABLE" AND NOT _t STREQUAL "gelmo")
    target_link_options(${_t} PRIVATE -O1 -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  endif()
endforeach()
