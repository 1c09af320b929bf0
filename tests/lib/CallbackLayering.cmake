# Fails when a file of lib/callback includes a header of lib/service.
#
# The callback layer is the ground the services stand on: the services call
# into it, and it reaches them only through what they register. An include the
# other way round brings back a cycle, so it is refused here.
#
# Run as: cmake -DCALLBACK_DIR=<lib/callback> -DSERVICE_DIR=<lib/service> -P CallbackLayering.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${CALLBACK_DIR}" OR NOT IS_DIRECTORY "${SERVICE_DIR}")
  message(FATAL_ERROR "CALLBACK_DIR and SERVICE_DIR must name the two folders")
endif()
get_filename_component(CALLBACK_DIR "${CALLBACK_DIR}" ABSOLUTE)
get_filename_component(SERVICE_DIR "${SERVICE_DIR}" ABSOLUTE)

file(GLOB service_headers RELATIVE "${SERVICE_DIR}" "${SERVICE_DIR}/*.h" "${SERVICE_DIR}/*.hpp")
file(GLOB callback_files "${CALLBACK_DIR}/*.h" "${CALLBACK_DIR}/*.hpp" "${CALLBACK_DIR}/*.cpp" "${CALLBACK_DIR}/*.c")
if(NOT callback_files)
  message(FATAL_ERROR "no sources found in ${CALLBACK_DIR}")
endif()

set(offences)
foreach(source ${callback_files})
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" included "${line}")
    get_filename_component(included_name "${included}" NAME)
    # A path that names the service folder is refused whatever the file.
    if(included_name IN_LIST service_headers OR included MATCHES "(^|/)service/")
      get_filename_component(source_name "${source}" NAME)
      list(APPEND offences "  ${source_name} includes ${included}")
    endif()
  endforeach()
endforeach()

if(offences)
  list(JOIN offences "\n" report)
  message(FATAL_ERROR "lib/callback must not include lib/service:\n${report}")
endif()
message(STATUS "lib/callback includes nothing of lib/service (${CMAKE_CURRENT_LIST_FILE})")
