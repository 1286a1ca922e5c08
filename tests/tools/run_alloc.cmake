# Heap allocations in the frames of a real bot run: a program of its own because it replaces
# the global operator new (tests/tools/alloc_check.hpp) and plays the whole game.
add_executable(run_alloc_check ${CMAKE_SOURCE_DIR}/tests/tools/run_alloc_check.cpp)
target_include_directories(run_alloc_check PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(run_alloc_check PRIVATE gelmo_app gelmo_replay)
target_compile_definitions(run_alloc_check PRIVATE GELMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_test(NAME run_alloc_check COMMAND run_alloc_check)
set_tests_properties(run_alloc_check PROPERTIES TIMEOUT 300)
if(GELMO_SANITIZE)
  target_compile_definitions(run_alloc_check PRIVATE GELMO_SANITIZED)
endif()
