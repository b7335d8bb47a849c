# Installs the built course into a fresh prefix (a path with a space in it) and
# checks that the program folder is complete and the desktop entry starts the
# installed program.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P check_install.cmake
set(prefix "${WORK_DIR}/install prefix")
file(REMOVE_RECURSE "${prefix}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(file IN ITEMS orbika/orbika orbika/orbika.png orbika/ed_3/lek_1.bmp orbika/ed_3/lek_24.bmp)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "missing from the program folder: ${file}")
  endif()
endforeach()

file(GLOB entries "${prefix}/share/applications/*.desktop")
list(LENGTH entries count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one desktop entry, found: ${entries}")
endif()
file(STRINGS "${entries}" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=\"${prefix}/orbika/orbika\"")
  message(FATAL_ERROR "the desktop entry does not start the installed program: ${exec}")
endif()
file(STRINGS "${entries}" icon REGEX "^Icon=")
if(NOT icon STREQUAL "Icon=${prefix}/orbika/orbika.png")
  message(FATAL_ERROR "the desktop entry's icon is not the installed one: ${icon}")
endif()
file(REMOVE_RECURSE "${prefix}")
