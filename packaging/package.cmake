# package.cmake -- what the Debian package installs, and how CPack builds it (scripts/package.sh).
# Only the installed layout has install rules: a build-tree program looks for its archives in the
# folder it is started from, so installed it would find nothing.
if(NOT MIREFEN_INSTALL_LAYOUT)
  return()
endif()

# The program finds its archives from its own folder (../share/games/mirefen): these two must
# keep that relation.
set(MIREFEN_BIN_DIR games)
set(MIREFEN_DATA_DIR share/games/mirefen)
set(MIREFEN_DOC_DIR share/doc/mirefen)
set(MIREFEN_APP_ID org.mirefen.Mirefen)  # the desktop entry's and the AppStream component's name
set(MIREFEN_ICON_SIZES 16 32 48 64 128 256)
set(pack ${CMAKE_SOURCE_DIR}/packaging)
set(staged ${CMAKE_BINARY_DIR}/packaging)

# The icons, drawn by the art tools from the game's own pictures at whole multiples of their size.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB art_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/art/*.py)
set(icons "")
foreach(size IN LISTS MIREFEN_ICON_SIZES)
  list(APPEND icons ${staged}/icons/${size}x${size}/apps/mirefen.png)
endforeach()
add_custom_command(
  OUTPUT ${icons}
  COMMAND ${CMAKE_COMMAND} -E env PYTHONDONTWRITEBYTECODE=1
          ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/art/icon.py ${staged}/icons ${MIREFEN_ICON_SIZES}
  DEPENDS ${art_sources}
  COMMENT "Drawing the menu icons"
  VERBATIM)

# Manual page and changelog compressed as Debian keeps them: gzip -9, without name or time stamp,
# so the same sources give the same bytes.
function(gzip_for_package source result)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${staged}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${staged}/${name}
    COMMAND gzip -9nf ${staged}/${name}
    DEPENDS ${source}
    VERBATIM)
  set(${result} ${staged}/${name}.gz PARENT_SCOPE)
endfunction()
gzip_for_package(${pack}/mirefen.6 manual)
gzip_for_package(${pack}/changelog changelog)
add_custom_target(package_files ALL DEPENDS ${icons} ${manual} ${changelog})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS mirefen RUNTIME DESTINATION ${MIREFEN_BIN_DIR})
# Stripped as dh_strip does: the symbols, and the compiler's notes that nothing reads.
install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${MIREFEN_BIN_DIR}/$<TARGET_FILE_NAME:mirefen>\"
  COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${CMAKE_BINARY_DIR}/data/gfx.dat ${CMAKE_BINARY_DIR}/data/sfx.dat
        DESTINATION ${MIREFEN_DATA_DIR})
install(FILES ${pack}/${MIREFEN_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${pack}/${MIREFEN_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${staged}/icons/ DESTINATION share/icons/hicolor)
install(FILES ${manual} DESTINATION share/man/man6)
install(FILES ${pack}/copyright ${changelog} DESTINATION ${MIREFEN_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mirefen)
set(CPACK_PACKAGE_VERSION ${MIREFEN_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Mirefen team <team@mirefen.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the dependencies, read from the program by dpkg-shlibdeps
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "walk the marsh and keep off the poisoned ground")
set(CPACK_PACKAGE_DESCRIPTION [=[
Mirefen is a small single-player arcade game played with the keyboard or
a game pad. You walk a marsh of 15 by 15 tiles, made afresh for every
game, while frogs hop in from the edges and scatter away from you, and
bouncers cross the marsh and mark the ground where they land. Standing on
marked ground too long is the end of you; the best score is kept between
runs.

All of its pictures, fonts, music and sounds are its own.]=])
include(CPack)
