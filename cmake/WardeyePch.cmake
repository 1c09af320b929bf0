# Precompiled headers: the toolkit and standard headers that most files
# include are parsed once per build, not once per file. Targets share one
# precompiled header where their compile options and Qt modules match (GCC
# refuses a precompiled header made with other options or with another set
# of the QT_*_LIB macros that the headers test).
#
# Code compiled with a precompiled header sees its headers even where it does
# not include them; the build with WARDEYE_PCH=OFF (and the public-header
# checks of the library, which never use one) keeps the includes honest.

# Off by default: on a busy 2-core machine it saved about a tenth of a
# GoogleTest file's compile time and cost small files more than it saved
# (loading a 50-75 MB header); measure a whole cold build before turning it on.
option(WARDEYE_PCH "Precompile the common toolkit, standard and GoogleTest headers" OFF)

set(WARDEYE_STD_PCH_HEADERS
  <algorithm> <atomic> <chrono> <condition_variable> <cstdint> <cstring> <functional>
  <map> <memory> <mutex> <set> <string> <thread> <utility> <vector>)

set(WARDEYE_QT_PCH_HEADERS
  <QApplication> <QDateTime> <QDebug> <QFrame> <QHBoxLayout> <QLabel> <QLineEdit>
  <QList> <QMap> <QMouseEvent> <QObject> <QPainter> <QPixmap> <QPointer> <QPushButton>
  <QSet> <QString> <QStringList> <QTimer> <QVBoxLayout> <QWidget>
  <algorithm> <functional> <memory> <vector>)

# wardeye_pch(<target> <kind>): gives the target the shared precompiled
# header of its kind, made by the first target of that kind:
#   std    - the library and simcloud (standard headers; not shared);
#   gtest  - GoogleTest programs (standard headers and GoogleTest);
#   qt     - the program's libraries (Qt Core, Gui, Widgets, Network);
#   qtest  - QtTest programs (as qt, and QtTest), made by wardeye_qtest_pch.
function(wardeye_pch target kind)
  if(NOT WARDEYE_PCH)
    return()
  endif()
  get_property(host GLOBAL PROPERTY WARDEYE_PCH_HOST_${kind})
  # A shared library's files see <target>_EXPORTS, which GCC takes for a
  # difference: each library of kind std makes its own.
  if(host AND NOT kind STREQUAL "std")
    target_precompile_headers(${target} REUSE_FROM ${host})
    return()
  endif()
  if(kind STREQUAL "std")
    set(headers ${WARDEYE_STD_PCH_HEADERS})
  elseif(kind STREQUAL "gtest")
    set(headers ${WARDEYE_STD_PCH_HEADERS} <gtest/gtest.h>)
  elseif(kind STREQUAL "qt")
    set(headers ${WARDEYE_QT_PCH_HEADERS})
  elseif(kind STREQUAL "qtest")
    set(headers ${WARDEYE_QT_PCH_HEADERS} <QtTest/QtTest> <QSignalSpy>)
  else()
    message(FATAL_ERROR "wardeye_pch: unknown kind ${kind}")
  endif()
  # C++ files only (a C file in the target compiles without it).
  list(TRANSFORM headers REPLACE ">$" "$<ANGLE-R>")
  list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
  list(TRANSFORM headers APPEND ">")
  target_precompile_headers(${target} PRIVATE ${headers})
  set_property(GLOBAL PROPERTY WARDEYE_PCH_HOST_${kind} ${target})
endfunction()

# wardeye_qtest_pch(<target>): the QtTest programs' precompiled header. Its
# maker is a small object library of its own with exactly the Qt modules every
# test program has (each links the program's core, which brings Core, Gui,
# Widgets and Network).
function(wardeye_qtest_pch target)
  if(NOT WARDEYE_PCH)
    return()
  endif()
  if(NOT TARGET wardeye_qtest_pch)
    set(source ${PROJECT_BINARY_DIR}/wardeye_qtest_pch.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The QtTest programs' precompiled header is made here.\n")
    add_library(wardeye_qtest_pch OBJECT ${source})
    set_target_properties(wardeye_qtest_pch PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(wardeye_qtest_pch PRIVATE Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Test)
    wardeye_pch(wardeye_qtest_pch qtest)
  endif()
  wardeye_pch(${target} qtest)
endfunction()
