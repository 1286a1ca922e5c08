# Sprite throughput of the engine's SDL renderer beside a raw SDL_RenderCopy loop.
if(GELMO_BUILD_SDL)
  add_executable(render_bench ${CMAKE_SOURCE_DIR}/bench/render_sprites.cpp)
  target_link_libraries(render_bench PRIVATE gelmo_sdl benchmark::benchmark)
  set_target_properties(render_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
