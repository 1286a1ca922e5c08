# The leaderboard under load: submissions queued a second over HTTP, simulated seconds verified
# a second by 1, 4 and 8 worker processes, top-10 latency with a million runs stored.
# Included from the server's block of CMakeLists.txt (the benchmarks' loop finds it first and
# passes over it).
if(GELMO_BOARD_BENCH AND TARGET gelmo_board_verifier AND NOT TARGET board_load)
  add_executable(board_load ${CMAKE_SOURCE_DIR}/bench/board_load.cpp)
  target_include_directories(board_load PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(board_load PRIVATE gelmo_board_verifier)
  target_compile_definitions(board_load PRIVATE GELMO_BOARD_PROGRAM="$<TARGET_FILE:gelmo-board>"
                             GELMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(board_load PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(board_load gelmo-board)
endif()
