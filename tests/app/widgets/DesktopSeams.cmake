# Fails when a file of the program opens a file dialog, opens a URL or ends
# the event loop with the restart code other than through the seams of the
# widget kit (FileDialogSeam, UrlSeam, RestartSeam), which tests replace.
#
# Run as: cmake -DAPP_DIR=<app> -P DesktopSeams.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${APP_DIR}")
  message(FATAL_ERROR "APP_DIR must name the program's folder")
endif()
get_filename_component(APP_DIR "${APP_DIR}" ABSOLUTE)

file(GLOB_RECURSE app_files "${APP_DIR}/*.h" "${APP_DIR}/*.cpp")
if(NOT app_files)
  message(FATAL_ERROR "no sources found in ${APP_DIR}")
endif()
set(seams FileDialogSeam UrlSeam RestartSeam)
set(direct
  "QFileDialog::get(ExistingDirectory|OpenFileName|SaveFileName)[A-Za-z]*[ \t]*\\("
  "QDesktopServices::openUrl[ \t]*\\("
  "exit\\([ \t]*(778|[A-Za-z_:]*kExitRestart|[A-Za-z_:]*kExitCode)[ \t]*\\)")
list(JOIN direct "|" direct_regex)

set(offences)
foreach(source ${app_files})
  get_filename_component(source_name "${source}" NAME_WE)
  if(source_name IN_LIST seams)
    continue()
  endif()
  file(STRINGS "${source}" lines REGEX "${direct_regex}")
  foreach(line ${lines})
    file(RELATIVE_PATH relative "${APP_DIR}" "${source}")
    string(STRIP "${line}" line)
    string(REPLACE ";" "," line "${line}")
    list(APPEND offences "  ${relative}: ${line}")
  endforeach()
endforeach()

if(offences)
  list(JOIN offences "\n" report)
  message(FATAL_ERROR "use FileDialogSeam, UrlSeam and RestartSeam instead:\n${report}")
endif()
message(STATUS "the program opens dialogs, URLs and restarts through the seams only (${CMAKE_CURRENT_LIST_FILE})")
