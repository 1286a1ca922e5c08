# The game as a desktop program: the data folder beside the executable in the build tree (the
# scene data and the font the build copies from Debian's fonts-dejavu-core, with its licence),
# and the two ways it is installed from one build:
#
# - `cmake --install` (the default components), for any prefix: bin/gelmo, the same data folder
#   under share/gelmo with its own copy of the font;
# - the .deb (`cpack`, the component `deb` that a plain install leaves out), laid out as Debian
#   lays out a game: /usr/games/gelmo, the data under /usr/share/games/gelmo, the font a link
#   into fonts-dejavu-core (a dependency of the package), the binary stripped with its debug
#   symbols in a -dbgsym package.
#
# Both carry the desktop entry, the icons drawn by the game at every size launchers ask for,
# the AppStream metainfo, the manual page made from `gelmo --help`, the copyright file and the
# changelog. The program finds its data folder from where it is, whichever layout it is in.
include(GNUInstallDirs)

set(GELMO_APP_ID org.gelmo.Gelmo)
set(GELMO_DATA_BUILD_DIR ${CMAKE_BINARY_DIR}/data)
set(GELMO_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/gelmo)
set(GELMO_PACKAGE_PREFIX /usr)
set(GELMO_PACKAGE_BINDIR games)
set(GELMO_PACKAGE_DATADIR share/games/gelmo)
set(GELMO_ICON_SIZES 16 24 32 48 64 128 256 512)

set(GELMO_PACKAGE_MAINTAINER "The Gelmo team <team@gelmo.games>" CACHE STRING
    "Maintainer of the .deb (\"Name <address>\"), also named in its changelog")
if(NOT GELMO_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<> @]+@[^<> @]+\\.[^<> @]+>$")
  message(FATAL_ERROR "GELMO_PACKAGE_MAINTAINER must read \"Name <user@host.domain>\", "
                      "got \"${GELMO_PACKAGE_MAINTAINER}\"")
endif()

find_file(GELMO_FONT_FILE DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
find_file(GELMO_FONT_LICENSE copyright PATHS /usr/share/doc/fonts-dejavu-core NO_DEFAULT_PATH)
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
add_dependencies(gelmo gelmo_data_folder)

# The program finds an installed data folder relative to its own folder: from bin/ to
# share/gelmo/ under a prefix, from /usr/games to /usr/share/games/gelmo in the package.
file(RELATIVE_PATH _data_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/gelmo)
file(RELATIVE_PATH _package_data_from_bin ${GELMO_PACKAGE_PREFIX}/${GELMO_PACKAGE_BINDIR}
     ${GELMO_PACKAGE_PREFIX}/${GELMO_PACKAGE_DATADIR})
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/sdl/sdl_assets.cpp PROPERTIES
  COMPILE_DEFINITIONS "GELMO_INSTALL_DATA_FROM_BIN=\"${_data_from_bin}/\";GELMO_PACKAGE_DATA_FROM_BIN=\"${_package_data_from_bin}/\"")

# What the game draws or prints about itself is made by running it once it is built; a cross
# build runs it through its emulator, and one without an emulator installs neither the icons
# nor the manual page.
find_program(GELMO_GZIP gzip REQUIRED)
set(_can_run_gelmo FALSE)
if(NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
  set(_can_run_gelmo TRUE)
endif()

# The icons, at every size of the hicolor theme's launchers, in the theme's own layout.
set(_icon_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
if(_can_run_gelmo)
  set(_icons)
  foreach(_size IN LISTS GELMO_ICON_SIZES)
    set(_icon ${_icon_dir}/${_size}x${_size}/apps/${GELMO_APP_ID}.png)
    list(APPEND _icons ${_icon})
    add_custom_command(
      OUTPUT ${_icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_icon_dir}/${_size}x${_size}/apps
      COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:gelmo> --icon ${_icon} --icon-size ${_size}
      DEPENDS gelmo
      COMMENT "Drawing the game's ${_size}x${_size} icon")
  endforeach()
  add_custom_target(gelmo_icon ALL DEPENDS ${_icons})
endif()

# The manual page: help2man turns `gelmo --help` and `gelmo --version` into it, with the
# sections of packaging/gelmo.h2m added, so it says what the help says. help2man runs the
# program by its name, so a cross build gets a small launcher called gelmo.
set(_man ${CMAKE_BINARY_DIR}/man/gelmo.6.gz)
if(_can_run_gelmo)
  find_program(GELMO_HELP2MAN help2man)
  if(NOT GELMO_HELP2MAN)
    message(FATAL_ERROR "help2man makes the manual page: install it (scripts/setup does).")
  endif()
  set(_man_program $<TARGET_FILE:gelmo>)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " _emulator)
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/man/launcher/gelmo
      CONTENT "#!/bin/sh\nexec ${_emulator} '$<TARGET_FILE:gelmo>' \"$@\"\n"
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(_man_program ${CMAKE_BINARY_DIR}/man/launcher/gelmo)
  endif()
  add_custom_command(
    OUTPUT ${_man}
    COMMAND ${GELMO_HELP2MAN} --no-info --section=6
            "--name=arcade game of a jelly clinging to the walls of a rising shaft"
            --include=${CMAKE_SOURCE_DIR}/packaging/gelmo.h2m --output=${CMAKE_BINARY_DIR}/man/gelmo.6
            ${_man_program}
    COMMAND ${GELMO_GZIP} -9nf ${CMAKE_BINARY_DIR}/man/gelmo.6
    DEPENDS gelmo ${CMAKE_SOURCE_DIR}/packaging/gelmo.h2m
    COMMENT "Making the manual page gelmo.6 from gelmo --help")
  add_custom_target(gelmo_man ALL DEPENDS ${_man})
endif()

# The changelog in Debian's format is the one list of versions: the package ships it, and the
# metainfo's release list is read from its entries (version and date).
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog _changelog_lines)
set(_releases)
set(_newest_version)
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
foreach(_line IN LISTS _changelog_lines)
  if(_line MATCHES "^gelmo \\(([^)]+)\\) ")
    set(_version ${CMAKE_MATCH_1})
    if(NOT _newest_version)
      set(_newest_version ${_version})
    endif()
  elseif(_line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(_day ${CMAKE_MATCH_1})
    set(_year ${CMAKE_MATCH_3})
    list(FIND _months ${CMAKE_MATCH_2} _month)
    if(_month LESS 0 OR NOT _version)
      message(FATAL_ERROR "packaging/changelog: cannot read the entry ending with: ${_line}")
    endif()
    math(EXPR _month "${_month} + 1")
    foreach(_part _day _month)
      string(LENGTH "${${_part}}" _length)
      if(_length EQUAL 1)
        set(${_part} 0${${_part}})
      endif()
    endforeach()
    string(APPEND _releases "    <release version=\"${_version}\" date=\"${_year}-${_month}-${_day}\"/>\n")
    set(_version)
  endif()
endforeach()
if(NOT _newest_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's newest entry is ${_newest_version}, the project is "
                      "${PROJECT_VERSION}: add an entry for this version")
endif()
string(STRIP "${_releases}" _releases)
set(GELMO_METAINFO_RELEASES "    ${_releases}")

configure_file(${CMAKE_SOURCE_DIR}/packaging/gelmo.desktop.in ${CMAKE_BINARY_DIR}/${GELMO_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/gelmo.metainfo.xml.in ${CMAKE_BINARY_DIR}/${GELMO_APP_ID}.metainfo.xml @ONLY)

# Documentation is compressed as Debian ships it (gzip -9n: no name, no time stamp).
set(_changelog_gz ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(
  OUTPUT ${_changelog_gz}
  COMMAND ${GELMO_GZIP} -9nc ${CMAKE_BINARY_DIR}/doc/changelog > ${_changelog_gz}
  DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog
  COMMENT "Compressing the changelog")
add_custom_target(gelmo_changelog ALL DEPENDS ${_changelog_gz})

# The font in the package: a relative link to fonts-dejavu-core's file.
get_filename_component(_font_dir ${GELMO_FONT_FILE} DIRECTORY)
file(RELATIVE_PATH _font_link ${GELMO_PACKAGE_PREFIX}/${GELMO_PACKAGE_DATADIR}/fonts ${_font_dir})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package-font)
file(CREATE_LINK ${_font_link}/DejaVuSans-Bold.ttf ${CMAKE_BINARY_DIR}/package-font/DejaVuSans-Bold.ttf SYMBOLIC)

# One layout's install rules: COMPONENT, BINDIR, DATADIR, FONT (copy or link); the component
# `deb` is left out of a plain install.
function(gelmo_install_layout)
  cmake_parse_arguments(L "" "COMPONENT;BINDIR;DATADIR;FONT" "" ${ARGN})
  set(_where COMPONENT ${L_COMPONENT})
  if(L_COMPONENT STREQUAL "deb")
    list(APPEND _where EXCLUDE_FROM_ALL)
  endif()
  install(TARGETS gelmo RUNTIME DESTINATION ${L_BINDIR} ${_where})
  install(FILES ${CMAKE_SOURCE_DIR}/assets/scene_data.json DESTINATION ${L_DATADIR} ${_where})
  if(L_FONT STREQUAL "copy")
    install(FILES ${GELMO_FONT_FILE} DESTINATION ${L_DATADIR}/fonts ${_where})
    install(FILES ${GELMO_FONT_LICENSE} DESTINATION ${L_DATADIR}/fonts RENAME LICENSE.DejaVu ${_where})
  else()
    install(FILES ${CMAKE_BINARY_DIR}/package-font/DejaVuSans-Bold.ttf DESTINATION ${L_DATADIR}/fonts ${_where})
  endif()
  install(FILES ${CMAKE_BINARY_DIR}/${GELMO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications ${_where})
  install(FILES ${CMAKE_BINARY_DIR}/${GELMO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo ${_where})
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${_changelog_gz} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/gelmo ${_where})
  if(_can_run_gelmo)
    install(DIRECTORY ${_icon_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons ${_where})
    install(FILES ${_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 ${_where})
  endif()
endfunction()

gelmo_install_layout(COMPONENT gelmo BINDIR ${CMAKE_INSTALL_BINDIR} DATADIR ${GELMO_DATA_INSTALL_DIR} FONT copy)
gelmo_install_layout(COMPONENT deb BINDIR ${GELMO_PACKAGE_BINDIR} DATADIR ${GELMO_PACKAGE_DATADIR} FONT link)

# The .deb: the component `deb` alone, as one package named gelmo.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gelmo)
set(CPACK_PACKAGE_VENDOR "The Gelmo team")
set(CPACK_PACKAGE_CONTACT "${GELMO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GELMO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game of a jelly clinging to the walls of a rising shaft")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_SOURCE_DIR}/packaging/description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX ${GELMO_PACKAGE_PREFIX})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# A cross build's package is split and read by the binary tools of its target (the build
# machine's may not know the architecture) and named for its target.
if(CMAKE_CROSSCOMPILING)
  if(CMAKE_OBJCOPY)
    set(CPACK_OBJCOPY_EXECUTABLE ${CMAKE_OBJCOPY})
  endif()
  if(CMAKE_READELF)
    set(CPACK_READELF_EXECUTABLE ${CMAKE_READELF})
  endif()
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  endif()
endif()
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL deb)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
include(CPack)
