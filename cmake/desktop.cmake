# The game as a desktop program: the data folder beside the executable in the build tree (the
# scene data and the font the build copies from Debian's fonts-dejavu-core, with its licence),
# the install (GNUInstallDirs: the binary, the same data folder under share/gelmo, a desktop
# entry, a hicolor icon drawn by the game itself, AppStream metainfo) and a CPack .deb of it.
include(GNUInstallDirs)

set(GELMO_APP_ID org.gelmo.Gelmo)
set(GELMO_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/gelmo)
include(${CMAKE_CURRENT_LIST_DIR}/data_folder.cmake)
add_dependencies(gelmo gelmo_data_folder)

# The program finds an installed data folder relative to its own: from bin/ to share/gelmo/.
file(RELATIVE_PATH _data_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/gelmo)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/sdl/sdl_assets.cpp PROPERTIES
  COMPILE_DEFINITIONS GELMO_INSTALL_DATA_FROM_BIN="${_data_from_bin}/")

# The icon is drawn by the game (`gelmo --icon FILE`) once it is built; a cross build that
# cannot run its own binary installs no icon.
set(_icon ${CMAKE_BINARY_DIR}/${GELMO_APP_ID}.png)
if(NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
  add_custom_command(
    OUTPUT ${_icon}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:gelmo> --icon ${_icon}
    DEPENDS gelmo
    COMMENT "Drawing the game's icon")
  add_custom_target(gelmo_icon ALL DEPENDS ${_icon})
  install(FILES ${_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
endif()

configure_file(${CMAKE_SOURCE_DIR}/packaging/gelmo.desktop.in ${CMAKE_BINARY_DIR}/${GELMO_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/gelmo.metainfo.xml.in ${CMAKE_BINARY_DIR}/${GELMO_APP_ID}.metainfo.xml @ONLY)

install(TARGETS gelmo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/assets/scene_data.json DESTINATION ${GELMO_DATA_INSTALL_DIR})
install(FILES ${GELMO_FONT_FILE} DESTINATION ${GELMO_DATA_INSTALL_DIR}/fonts)
install(FILES ${GELMO_FONT_LICENSE} DESTINATION ${GELMO_DATA_INSTALL_DIR}/fonts RENAME LICENSE.DejaVu)
install(FILES ${CMAKE_BINARY_DIR}/${GELMO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${GELMO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gelmo)
set(CPACK_PACKAGE_VENDOR "The Gelmo team")
set(CPACK_PACKAGE_CONTACT "The Gelmo team <gelmo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arcade game: a jelly clinging to the walls of a rising shaft")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
