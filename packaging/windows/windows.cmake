# windows.cmake -- what makes mirefen.exe a Windows program: the GUI subsystem (no console window
# opens beside the game; started from a console, it still writes its messages there), the icon
# that Explorer, the Start menu and the window show, and the version that the file's properties
# show. The zip and the installer are made from the built program by scripts/windows.sh.
set_target_properties(mirefen PROPERTIES WIN32_EXECUTABLE ON)

# The icon, drawn by the art tools from the game's own pictures, as on Linux.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB art_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/art/*.py)
set(ico ${CMAKE_BINARY_DIR}/packaging/mirefen.ico)
add_custom_command(
  OUTPUT ${ico}
  COMMAND ${CMAKE_COMMAND} -E env PYTHONDONTWRITEBYTECODE=1
          ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/art/icon.py --ico ${ico} 16 32 48 256
  DEPENDS ${art_sources}
  COMMENT "Drawing the program's icon"
  VERBATIM)

# The version resource takes four numbers: the game's version, padded with zeros.
string(REPLACE "." ";" version_numbers "${MIREFEN_VERSION}.0.0.0")
list(SUBLIST version_numbers 0 4 version_numbers)
list(JOIN version_numbers "," MIREFEN_VERSION_NUMBERS)
set(MIREFEN_ICO ${ico})
configure_file(${CMAKE_CURRENT_LIST_DIR}/mirefen.rc.in ${CMAKE_BINARY_DIR}/packaging/mirefen.rc @ONLY)
target_sources(mirefen PRIVATE ${CMAKE_BINARY_DIR}/packaging/mirefen.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/packaging/mirefen.rc PROPERTIES OBJECT_DEPENDS ${ico})
