# Installs the built course into a fresh prefix (a path with a space in it),
# twice (a reinstall replaces its links), and checks the installed layout: the
# program in lib/orbika, what it reads in share/orbika with links to it beside
# the program, no portable marker or data file anywhere, bin/orbika a link to
# the program, and the desktop entry, icons, AppStream metadata and manual
# page under share/.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P check_install.cmake
set(prefix "${WORK_DIR}/install prefix")
file(REMOVE_RECURSE "${prefix}")
foreach(pass IN ITEMS first second)
  execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install (${pass} pass) failed: ${result}")
  endif()
endforeach()

foreach(file IN ITEMS lib/orbika/orbika lib/orbika/orbika-films.so lib/orbika/orbika-class.so lib/orbika/orbika.hlp lib/orbika/ed_3/lek_1.bmp lib/orbika/ed_3/lek_24.bmp
                      lib/orbika/zdania.fas share/applications/orbika.desktop share/man/man6/orbika.6.gz
                      share/icons/hicolor/48x48/apps/orbika.png share/icons/hicolor/256x256/apps/orbika.png)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "missing from the installed copy: ${file}")
  endif()
endforeach()
file(GLOB metainfo "${prefix}/share/metainfo/*.metainfo.xml")
if(NOT metainfo)
  message(FATAL_ERROR "no AppStream metadata installed")
endif()
# Each screenshot the metadata names is shipped under share/orbika/screenshots.
file(STRINGS "${metainfo}" images REGEX "<image type=\"source\">")
if(NOT images)
  message(FATAL_ERROR "the AppStream metadata names no screenshot")
endif()
foreach(image IN LISTS images)
  string(REGEX REPLACE ".*/screenshots/([^<]*)</image>.*" "\\1" name "${image}")
  if(NOT EXISTS "${prefix}/share/orbika/screenshots/${name}")
    message(FATAL_ERROR "screenshot not installed: ${name} (${image})")
  endif()
endforeach()

# Installed, the course keeps its data in each account's folder: the marker
# that makes the build's folder portable must not come along.
foreach(file IN ITEMS orbika.portable konfig.dat wyniki.dat wyniki.tmp)
  if(EXISTS "${prefix}/lib/orbika/${file}" OR EXISTS "${prefix}/share/orbika/${file}")
    message(FATAL_ERROR "installed: ${file}")
  endif()
endforeach()

foreach(entry IN ITEMS fx_snd ed_3 orbika.hlp zdania.fas)
  file(READ_SYMLINK "${prefix}/lib/orbika/${entry}" link)
  if(NOT link STREQUAL "../../share/orbika/${entry}")
    message(FATAL_ERROR "lib/orbika/${entry} is not a link into share/orbika: ${link}")
  endif()
endforeach()
if(IS_SYMLINK "${prefix}/lib/orbika/orbika" OR EXISTS "${prefix}/share/orbika/orbika"
   OR IS_SYMLINK "${prefix}/lib/orbika/orbika-films.so" OR EXISTS "${prefix}/share/orbika/orbika-films.so")
  message(FATAL_ERROR "the program is not in lib/orbika alone")
endif()

file(READ_SYMLINK "${prefix}/bin/orbika" link)
if(NOT link STREQUAL "../lib/orbika/orbika")
  message(FATAL_ERROR "bin/orbika does not link to the program: ${link}")
endif()
file(REAL_PATH "${prefix}/bin/orbika" target)
file(REAL_PATH "${prefix}/lib/orbika/orbika" program)
if(NOT target STREQUAL program)
  message(FATAL_ERROR "bin/orbika resolves to ${target}")
endif()

file(STRINGS "${prefix}/share/applications/orbika.desktop" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=orbika")
  message(FATAL_ERROR "the desktop entry does not start the installed program: ${exec}")
endif()
file(REMOVE_RECURSE "${prefix}")
