# Engine benchmarks: routine resumes against virtual calls, spawning, contacts, and a whole
# headless frame of a busy scene. They share the busy scene and the counting operator new
# with the allocation check (tests/tools/alloc_check.hpp).
foreach(_part routine spawn physics frame)
  set(_target engine_${_part}_bench)
  add_executable(${_target} ${CMAKE_SOURCE_DIR}/bench/engine_${_part}_bench.cpp)
  target_include_directories(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${_target} PRIVATE gelmo_platform benchmark::benchmark)
  set_target_properties(${_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endforeach()
