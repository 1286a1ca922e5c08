# Tests that run the gelmo executable itself on damaged saves and odd files, the way a player's
# machine would present them.
if(TARGET gelmo)
  gelmo_test(binary_tests GLOBS tests/binary/*_test.cpp LIBS gelmo_replay gelmo_store gelmo_platform)
  if(TARGET binary_tests)
    add_dependencies(binary_tests gelmo)
    target_compile_definitions(binary_tests PRIVATE GELMO_EXE="$<TARGET_FILE:gelmo>")
  endif()
endif()
