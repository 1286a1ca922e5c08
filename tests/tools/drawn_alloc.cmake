# Heap allocations in the drawn frames of a bot run: the SDL front end's software renderer
# drawing offscreen (the dummy video driver: no display needed), the picture built and drawn
# every frame as in a window.
if(TARGET gelmo_sdl)
  add_executable(drawn_alloc_check ${CMAKE_SOURCE_DIR}/tests/tools/drawn_alloc_check.cpp)
  target_include_directories(drawn_alloc_check PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(drawn_alloc_check PRIVATE gelmo_app gelmo_replay gelmo_sdl)
  target_compile_definitions(drawn_alloc_check PRIVATE GELMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME drawn_alloc_check COMMAND drawn_alloc_check)
  set_tests_properties(drawn_alloc_check PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_VIDEODRIVER=dummy")
endif()
