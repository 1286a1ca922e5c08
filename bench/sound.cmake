# Synthesis speed of the sound clips, and a dev tool that writes clips to WAV files for listening.
add_executable(sound_bench bench/sound_bench.cpp)
target_link_libraries(sound_bench PRIVATE gelmo_sound benchmark::benchmark)
set_target_properties(sound_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

add_executable(sound_wav_dump bench/sound_wav_dump.cpp)
target_link_libraries(sound_wav_dump PRIVATE gelmo_sound)
set_target_properties(sound_wav_dump PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
