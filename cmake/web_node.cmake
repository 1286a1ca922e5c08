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

# The crash writers are child processes the desktop's tests start and kill; Node starts no
# child process of a wasm program, so those tests are left out below and the writers' one
# Linux-only call (the parent-death signal) stays unresolved.
foreach(_t store_crash_writer run_crash_writer)
  if(TARGET ${_t})
    target_link_options(${_t} PRIVATE -sERROR_ON_UNDEFINED_SYMBOLS=0)
  endif()
endforeach()
