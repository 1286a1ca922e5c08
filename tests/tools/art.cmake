# A viewer for the procedural art: `art_sheet_tool OUT.png [PREFIX]` draws every sprite and writes
# the sheet (or, with PREFIX, only sprites whose name starts with it, at full size).
if(GELMO_BUILD_SDL)
  add_executable(art_sheet_tool ${CMAKE_SOURCE_DIR}/tests/tools/art_sheet_tool.cpp)
  target_link_libraries(art_sheet_tool PRIVATE gelmo_art gelmo_sdl)
endif()
