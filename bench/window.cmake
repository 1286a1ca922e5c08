# Frames through the real presenting path: a window (a display is needed; Xvfb will do) drawn
# by SDL's software renderer at phone sizes, beside a raw clear-and-present loop at the same size.
if(TARGET gelmo_sdl)
  add_executable(window_frame_bench ${CMAKE_SOURCE_DIR}/bench/window_frame_bench.cpp)
  target_include_directories(window_frame_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(window_frame_bench PRIVATE gelmo_app gelmo_sdl benchmark::benchmark)
  target_compile_definitions(window_frame_bench PRIVATE GELMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                            GELMO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(window_frame_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
