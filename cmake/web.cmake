# The game as a web page: gelmo.js, gelmo.wasm and gelmo.data (the data folder, preloaded at
# /data/ where the program looks beside itself) with the page's own files from web/, all in
# GELMO_WEB_SITE_DIR, ready for any static host. The same game is also built for Node
# (gelmo_node: headless runs, traces, the icons), with the real file system.
set(GELMO_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the page is put together")
# The desktop's release builds keep their debug information (for the package's -dbgsym); the
# page is downloaded: none in it (with it the .wasm grows from 1.3 to 8.7 MB compressed). With
# GELMO_WEB_PROFILING the page keeps its functions' names, for a profiler's reading.
# (-g, -g1, ...: the whole word, or " -DNDEBUG -g1" would leave "-DNDEBUG1" and the page's
# asserts on.)
string(REGEX REPLACE "(^| )-g[0-9]*( |$)" "\\1" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
if(NOT CMAKE_CXX_FLAGS_RELEASE MATCHES "(^| )-DNDEBUG( |$)")
  message(FATAL_ERROR "the page's release flags lost -DNDEBUG: ${CMAKE_CXX_FLAGS_RELEASE}")
endif()
option(GELMO_WEB_PROFILING "Keep the functions' names in the page's .wasm, for profiling" OFF)
include(${CMAKE_CURRENT_LIST_DIR}/data_folder.cmake)

# gelmo_node links what the desktop program links (read before the page's own library joins).
get_target_property(_gelmo_libraries gelmo LINK_LIBRARIES)
gelmo_library(gelmo_web src/platform/web/*.cpp)
target_link_libraries(gelmo_web PUBLIC gelmo_sdl gelmo_store)
target_link_libraries(gelmo PRIVATE gelmo_web)
# The window's picture on the canvas, in place of SDL's own (see the file): linked into the page
# itself, so that SDL's is never taken from its library.
target_sources(gelmo PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/web/page/window_framebuffer.cpp)

# The page's data folder: the scene data, and the font cut to the characters the game writes
# (Latin with its accents, the Cyrillic of the developer panel, common punctuation), about 47 KB
# of the font's 705 KB. The tests read the whole font from the build's own data folder.
set(GELMO_PAGE_DATA_DIR ${CMAKE_BINARY_DIR}/page-data)
set(_page_font ${GELMO_PAGE_DATA_DIR}/fonts/DejaVuSans-Bold.ttf)
set(_page_data ${GELMO_PAGE_DATA_DIR}/scene_data.json ${_page_font})
find_program(GELMO_PYFTSUBSET pyftsubset NO_CMAKE_FIND_ROOT_PATH)
if(GELMO_PYFTSUBSET)
  set(_font_command ${GELMO_PYFTSUBSET} ${GELMO_FONT_FILE}
    "--unicodes=U+0020-007E,U+00A0-00FF,U+0400-045F,U+2010-2027,U+2030-203A,U+20AC"
    --output-file=${_page_font})
else()
  message(WARNING "pyftsubset (Debian's fonttools) is missing: the page carries the whole font")
  set(_font_command ${CMAKE_COMMAND} -E copy_if_different ${GELMO_FONT_FILE} ${_page_font})
endif()
add_custom_command(OUTPUT ${_page_data}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GELMO_PAGE_DATA_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/scene_data.json ${GELMO_PAGE_DATA_DIR}/scene_data.json
  COMMAND ${_font_command}
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/scene_data.json ${GELMO_FONT_FILE}
  COMMENT "Making the page's data folder")
add_custom_target(gelmo_page_data DEPENDS ${_page_data})

# Emscripten's JavaScript library functions the SDL audio code calls but does not ask for
# (through a file: CMake would mangle the leading $ on the command line).
set(_web_library_funcs ${CMAKE_BINARY_DIR}/web_library_funcs.json)
file(WRITE ${_web_library_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

set_target_properties(gelmo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GELMO_WEB_SITE_DIR})
target_link_options(gelmo PRIVATE
  -O3 -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sINITIAL_MEMORY=67108864 -lidbfs.js
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web_library_funcs}"
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"ccall\"]"
  --preload-file ${GELMO_PAGE_DATA_DIR}@/data -g0 $<$<BOOL:${GELMO_WEB_PROFILING}>:--profiling-funcs>)
set_property(TARGET gelmo APPEND PROPERTY LINK_DEPENDS ${_web_library_funcs} ${_page_data})
add_dependencies(gelmo gelmo_page_data)

# The page's own files, copied beside the program.
file(GLOB _page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
set(_page_outputs)
foreach(_f ${_page_files})
  get_filename_component(_name ${_f} NAME)
  add_custom_command(OUTPUT ${GELMO_WEB_SITE_DIR}/${_name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_f} ${GELMO_WEB_SITE_DIR}/${_name}
    DEPENDS ${_f})
  list(APPEND _page_outputs ${GELMO_WEB_SITE_DIR}/${_name})
endforeach()
add_custom_command(OUTPUT ${GELMO_WEB_SITE_DIR}/LICENSE.DejaVu
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${GELMO_FONT_LICENSE} ${GELMO_WEB_SITE_DIR}/LICENSE.DejaVu
  DEPENDS ${GELMO_FONT_LICENSE})

# The same game under Node: headless runs and traces to compare with the desktop's, and the
# icons of the page, drawn by the game itself.
add_executable(gelmo_node src/main.cpp)
target_link_libraries(gelmo_node PRIVATE ${_gelmo_libraries})
# The sizes launchers and "Add to home screen" ask a web app for.
set(_icons)
foreach(_size 192 512)
  set(_icon ${GELMO_WEB_SITE_DIR}/icon-${_size}.png)
  add_custom_command(OUTPUT ${_icon}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:gelmo_node> --icon ${_icon} --icon-size ${_size}
    DEPENDS gelmo_node
    COMMENT "Drawing the page's ${_size}-pixel icon")
  list(APPEND _icons ${_icon})
endforeach()
add_custom_target(gelmo_page ALL DEPENDS ${_page_outputs} ${GELMO_WEB_SITE_DIR}/LICENSE.DejaVu ${_icons})
add_dependencies(gelmo_page gelmo)
target_compile_definitions(gelmo PRIVATE GELMO_WEB_PAGE=1)
