# The game's data folder in the build tree (the scene data, and the font the build copies from
# Debian's fonts-dejavu-core with its licence), for the desktop program and the web page alike.
set(GELMO_DATA_BUILD_DIR ${CMAKE_BINARY_DIR}/data)

find_file(GELMO_FONT_FILE DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(GELMO_FONT_LICENSE copyright PATHS /usr/share/doc/fonts-dejavu-core NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT GELMO_FONT_FILE OR NOT GELMO_FONT_LICENSE)
  message(FATAL_ERROR "The DejaVu font is missing: install fonts-dejavu-core (scripts/setup does).")
endif()

set(_data_files
  ${GELMO_DATA_BUILD_DIR}/scene_data.json
  ${GELMO_DATA_BUILD_DIR}/fonts/DejaVuSans-Bold.ttf
  ${GELMO_DATA_BUILD_DIR}/fonts/LICENSE.DejaVu)
add_custom_command(
  OUTPUT ${_data_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GELMO_DATA_BUILD_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/scene_data.json ${GELMO_DATA_BUILD_DIR}/scene_data.json
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${GELMO_FONT_FILE} ${GELMO_DATA_BUILD_DIR}/fonts/DejaVuSans-Bold.ttf
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${GELMO_FONT_LICENSE} ${GELMO_DATA_BUILD_DIR}/fonts/LICENSE.DejaVu
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/scene_data.json ${GELMO_FONT_FILE} ${GELMO_FONT_LICENSE}
  COMMENT "Copying the game's data folder")
add_custom_target(gelmo_data_folder ALL DEPENDS ${_data_files})
