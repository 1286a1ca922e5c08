# Start-up cost of the procedural art: `bench/art_bench`.
add_executable(art_bench ${CMAKE_SOURCE_DIR}/bench/art_bench.cpp)
target_link_libraries(art_bench PRIVATE gelmo_art gelmo_sdl benchmark::benchmark)
set_target_properties(art_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
