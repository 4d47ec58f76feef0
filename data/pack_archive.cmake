# pack_archive.cmake -- packs one archive from its manifest with Allegro's dat tool (cmake -P).
# In: DAT, MANIFEST, SOURCE_DIR, RENDERED_DIR, ARCHIVE, STAGE, CHECK (the catalogue check tool);
# the archive password comes from the environment (MIREFEN_ARCHIVE_PASSWORD), and no message of
# this script carries it. The index headers are not made here: the build writes them from the
# manifests when it is configured.
cmake_minimum_required(VERSION 3.16)

set(password "$ENV{MIREFEN_ARCHIVE_PASSWORD}")
set(lock "")
if(NOT password STREQUAL "")
  set(lock -007 "${password}")
endif()
get_filename_component(manifest_name ${MANIFEST} NAME)
# dat leaves the padding byte of every palette entry uninitialised; glibc fills fresh heap memory
# with the complement of MALLOC_PERTURB_ (255 gives zeros), so the bytes never depend on the heap.
set(ENV{MALLOC_PERTURB_} 255)
set(work ${STAGE}/packing.dat)

# Runs dat; on failure stops with what dat said, the command line left out (it holds the password).
function(run_dat what)
  execute_process(COMMAND ${DAT} ${lock} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT rc EQUAL 0 OR said MATCHES "Error")
    file(REMOVE ${work})
    message(FATAL_ERROR "${manifest_name}: dat failed ${what}:\n${said}")
  endif()
endfunction()

# A failed packing leaves no archive behind, not even the last good one.
file(REMOVE ${ARCHIVE})
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})

# The check reads the manifest (indices in order, known layouts) and vets every source image.
execute_process(COMMAND ${CHECK} --sources ${MANIFEST} ${SOURCE_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${manifest_name}: bad sources, nothing packed")
endif()

file(STRINGS ${MANIFEST} lines REGEX "^[0-9]")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([0-9]+)[ \t]+([A-Z0-9_]+)[ \t]+([A-Z]+)[ \t]+([^ \t]+)" _ "${line}")
  set(index ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  set(kind ${CMAKE_MATCH_3})
  set(source ${CMAKE_MATCH_4})

  # Sound sources are packed as the Ogg file rendered from them.
  get_filename_component(ext ${source} LAST_EXT)
  get_filename_component(stem ${source} NAME_WE)
  if(ext STREQUAL ".sfx" OR ext STREQUAL ".song")
    set(file ${RENDERED_DIR}/sfx/${stem}.ogg)
    set(ext .ogg)
  else()
    set(file ${SOURCE_DIR}/${source})
  endif()
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${manifest_name}: object ${index} ${name}: source ${file} is missing")
  endif()

  # dat names an object after its file (x.bmp -> X_BMP); a staged copy per object lets one image
  # give two objects (a palette and a bitmap), and the rename gives the manifest's name.
  string(TOLOWER ${name} staged)
  file(COPY_FILE ${file} ${STAGE}/${staged}${ext})
  string(TOUPPER ${staged}${ext} grabbed)
  string(REPLACE "." "_" grabbed ${grabbed})
  run_dat("adding ${name}" -c0 -n0 -bpp 8 ${work} -a ${STAGE}/${staged}${ext} -t ${kind})
  run_dat("renaming ${name}" -c0 -n0 ${work} ${grabbed} NAME=${name})
endforeach()

# Final pass: global compression, no grabber properties (dates, file paths).
run_dat("compressing" -c2 -n0 -s1 ${work})

execute_process(COMMAND ${CHECK} ${work} ${MANIFEST} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${manifest_name}: the packed archive does not hold what the manifest demands")
endif()
file(RENAME ${work} ${ARCHIVE})
