# The build identifier the program and its modules (orbika-history.so,
# orbika-films.so) are compiled with: a module refuses a program of another
# build, so one left beside a newer program is never called with interfaces
# it was not built for. It is made at configure time, the same on every
# configuration of the same sources: the commit, the hash of the headers the
# program and the modules share, and what makes the binaries differ.
set(ORBIKA_BUILD_ID_HEADERS
  ${CMAKE_SOURCE_DIR}/results/historystore.h
  ${CMAKE_SOURCE_DIR}/results/historyrun.h
  ${CMAKE_SOURCE_DIR}/results/keyerrors.h
  ${CMAKE_SOURCE_DIR}/results/message.h
  ${CMAKE_SOURCE_DIR}/media/foreignfilm.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORBIKA_BUILD_ID_HEADERS})

set(_interfaces "${CMAKE_BUILD_TYPE};${ORBIKA_SANITIZE};${CMAKE_CXX_COMPILER_ID};${CMAKE_CXX_COMPILER_VERSION}")
foreach(header IN LISTS ORBIKA_BUILD_ID_HEADERS)
  file(SHA256 ${header} hash)
  string(APPEND _interfaces ";${hash}")
endforeach()
string(SHA256 _interfaces "${_interfaces}")
string(SUBSTRING ${_interfaces} 0 16 _interfaces)

find_package(Git QUIET)
set(_commit "nogit")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=12 HEAD
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE _head OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _failed)
  if(NOT _failed AND _head)
    set(_commit ${_head})
  endif()
endif()

set(ORBIKA_BUILD_ID "${PROJECT_VERSION}-${_commit}-${_interfaces}")
set(ORBIKA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(CONFIGURE OUTPUT ${ORBIKA_GENERATED_DIR}/common/buildid.h CONTENT
"#pragma once
// Made by cmake/BuildId.cmake: this build's identifier, which the program
// hands its modules and they compare with their own.

inline constexpr char kBuildId[] = \"@ORBIKA_BUILD_ID@\";
" @ONLY)
