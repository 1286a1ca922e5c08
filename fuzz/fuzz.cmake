# Fuzz targets, built with clang's libFuzzer by scripts/fuzz (GELMO_FUZZ=ON): every library is
# built with coverage and the sanitizers, and each target feeds the fuzzer's bytes to one of the
# game's readers of outside input.
set(GELMO_FUZZ_TARGETS scene_data_fuzz input_script_fuzz command_line_fuzz save_fuzz replay_fuzz)
foreach(_name ${GELMO_FUZZ_TARGETS})
  add_executable(${_name} ${CMAKE_SOURCE_DIR}/fuzz/${_name}.cpp)
  target_link_libraries(${_name} PRIVATE gelmo_app gelmo_replay)
  target_link_options(${_name} PRIVATE -fsanitize=fuzzer)
endforeach()
