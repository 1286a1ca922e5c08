# The game's own mixer (platform/sdl/core_mixer.*): one audio callback's worth of mixing.
if(TARGET gelmo_sdl)
  add_executable(mixer_bench ${CMAKE_SOURCE_DIR}/bench/mixer_bench.cpp)
  target_link_libraries(mixer_bench PRIVATE gelmo_sdl benchmark::benchmark)
  set_target_properties(mixer_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
