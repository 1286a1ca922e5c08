# Heap allocations in steady-state frames: a program of its own because it replaces the
# global operator new.
add_executable(alloc_check tests/tools/alloc_check.cpp)
target_link_libraries(alloc_check PRIVATE gelmo_platform)
if(GELMO_SANITIZE)
  target_compile_definitions(alloc_check PRIVATE GELMO_SANITIZED)
endif()
add_test(NAME alloc_check COMMAND alloc_check)
set_tests_properties(alloc_check PROPERTIES TIMEOUT 300)
