# Fails when a file of the program includes the SDK's own header.
#
# The program sees the SDK only as the library hands it on: the library's
# public headers bring the SDK types they pass through (win_sdk_types.h), and
# the program's targets get the SDK's header path and library through the
# library's target. A direct include would tie the program to the SDK again.
#
# Run as: cmake -DAPP_DIR=<app> -P ProgramSdkBoundary.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${APP_DIR}")
  message(FATAL_ERROR "APP_DIR must name the program's folder")
endif()
get_filename_component(APP_DIR "${APP_DIR}" ABSOLUTE)

file(GLOB_RECURSE app_files "${APP_DIR}/*.h" "${APP_DIR}/*.hpp" "${APP_DIR}/*.cpp" "${APP_DIR}/*.c")
if(NOT app_files)
  message(FATAL_ERROR "no sources found in ${APP_DIR}")
endif()

set(offences)
foreach(source ${app_files})
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*/)?client_sdk\\.h[>\"]")
  if(includes)
    file(RELATIVE_PATH source_name "${APP_DIR}" "${source}")
    list(APPEND offences "  ${source_name}")
  endif()
endforeach()

if(offences)
  list(JOIN offences "\n" report)
  message(FATAL_ERROR "the program includes client_sdk.h (include the library's win_sdk_types.h):\n${report}")
endif()
message(STATUS "the program includes the SDK's header nowhere (${CMAKE_CURRENT_LIST_FILE})")
