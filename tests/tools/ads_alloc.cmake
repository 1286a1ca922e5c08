# Heap allocations per frame with the rewarded-video offers on screen and the stand-in's card up:
# a program of its own because it replaces the global operator new (tools/alloc_check.hpp).
add_executable(ads_alloc_check ${CMAKE_SOURCE_DIR}/tests/tools/ads_alloc_check.cpp)
target_include_directories(ads_alloc_check PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(ads_alloc_check PRIVATE gelmo_app)
target_compile_definitions(ads_alloc_check PRIVATE GELMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_test(NAME ads_alloc_check COMMAND ads_alloc_check)
set_tests_properties(ads_alloc_check PROPERTIES TIMEOUT 300)
