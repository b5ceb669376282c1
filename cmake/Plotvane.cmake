# Helpers shared by every folder group.

# The headers most sources include, parsed once into a precompiled header
# instead of once per source (most of a source's compile time was spent
# reading them again). Only the standard library, pugixml, Qt Core and Qt Gui:
# every library links those.
set(PLV_PCH_HEADERS
  <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash> <QtCore/QSet> <QtCore/QVariant>
  <QtCore/QObject> <QtCore/QPointer> <QtCore/QMetaObject> <QtCore/QMetaEnum> <QtCore/QMetaProperty>
  <QtCore/QDateTime> <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QDir> <QtCore/QByteArray> <QtCore/QBuffer>
  <QtCore/QRectF> <QtCore/QPointF> <QtCore/QSizeF> <QtCore/QRegularExpression> <QtCore/QTimer>
  <QtCore/QJsonArray> <QtCore/QJsonDocument> <QtCore/QJsonObject> <QtCore/QJsonValue>
  <QtGui/QColor> <QtGui/QImage> <QtGui/QPixmap> <QtGui/QPainter> <QtGui/QPainterPath> <QtGui/QBrush>
  <QtGui/QPen> <QtGui/QFont> <QtGui/QFontMetricsF> <QtGui/QTransform> <QtGui/QAction>
  <QtGui/QKeySequence> <QtGui/QMouseEvent> <QtGui/QKeyEvent>
  <pugixml.hpp>
  <algorithm> <cmath> <functional> <map> <memory> <optional> <set> <string> <stdexcept>
  <unordered_map> <unordered_set> <utility> <vector>)

# What the sources of the widget libraries add to those: the widgets most of
# them build.
set(PLV_PCH_WIDGET_HEADERS
  <QtWidgets/QApplication> <QtWidgets/QWidget> <QtWidgets/QFrame> <QtWidgets/QLabel>
  <QtWidgets/QBoxLayout> <QtWidgets/QGridLayout> <QtWidgets/QPushButton> <QtWidgets/QToolButton>
  <QtWidgets/QLineEdit> <QtWidgets/QCheckBox> <QtWidgets/QComboBox> <QtWidgets/QMenu>
  <QtWidgets/QScrollArea> <QtWidgets/QScrollBar> <QtWidgets/QListWidget> <QtWidgets/QPlainTextEdit>)

# One precompiled header for the model libraries and one for the widget
# libraries: a copy per library would cost a few hundred megabytes of disk
# each. A library uses the widget one when it links Qt Widgets, directly or
# through a library it links; the other holds no widget header, so a model
# source that reaches for a widget still does not compile.
file(WRITE "${PROJECT_BINARY_DIR}/empty/plv_pch.cpp" "// Only the precompiled header is built from this library.\n")
add_library(plv_pch STATIC "${PROJECT_BINARY_DIR}/empty/plv_pch.cpp")
target_link_libraries(plv_pch PUBLIC Qt6::Core Qt6::Gui)
target_precompile_headers(plv_pch PRIVATE ${PLV_PCH_HEADERS})
add_library(plv_pch_widgets STATIC "${PROJECT_BINARY_DIR}/empty/plv_pch.cpp")
target_link_libraries(plv_pch_widgets PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
target_precompile_headers(plv_pch_widgets PRIVATE ${PLV_PCH_HEADERS} ${PLV_PCH_WIDGET_HEADERS})

# plv_reuse_pch(target deps...): the target reads the precompiled header that
# fits what it links, and says whether it links widgets for those linking it.
function(plv_reuse_pch name)
  set(_widgets FALSE)
  foreach(_dep IN LISTS ARGN)
    if(_dep MATCHES "^Qt[0-9]*::Widgets$")
      set(_widgets TRUE)
    elseif(TARGET "${_dep}")
      get_target_property(_dep_widgets "${_dep}" PLV_LINKS_WIDGETS)
      if(_dep_widgets)
        set(_widgets TRUE)
      endif()
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES PLV_LINKS_WIDGETS ${_widgets})
  if(_widgets)
    target_precompile_headers(${name} REUSE_FROM plv_pch_widgets)
  else()
    target_precompile_headers(${name} REUSE_FROM plv_pch)
  endif()
endfunction()

# plv_library(name folder [RECURSE] deps...): one static library from the
# sources directly in the folder (sub-folders are libraries or programs of
# their own), or with RECURSE from the folder and all its sub-folders.
function(plv_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 _l "RECURSE" "" "")
  set(_glob GLOB)
  if(_l_RECURSE)
    set(_glob GLOB_RECURSE)
  endif()
  file(${_glob} _src CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/${folder}/*.cpp"
       "${PROJECT_SOURCE_DIR}/${folder}/*.h"
       "${PROJECT_SOURCE_DIR}/${folder}/*.qrc")
  if(NOT _src MATCHES "\\.cpp")
    # A folder group not yet filled still links.
    set(_empty "${PROJECT_BINARY_DIR}/empty/${name}.cpp")
    file(WRITE "${_empty}" "// This folder has no sources yet.\n")
    list(APPEND _src "${_empty}")
  endif()
  add_library(${name} ${PLV_LIBRARY_TYPE} ${_src})
  plv_library_headers(${name} "${folder}" ${_glob})
  target_include_directories(${name} PUBLIC ${RAPIDJSON_INCLUDE_DIR})
  target_link_libraries(${name} PUBLIC ${_l_UNPARSED_ARGUMENTS})
  plv_reuse_pch(${name} ${_l_UNPARSED_ARGUMENTS})
  plv_unity(${name})
endfunction()

# plv_library_headers(name folder [GLOB_RECURSE]): puts the headers of one
# library, and only those, on its include path, under the path they are
# included by ("base/core/Logger.h"). The path is public, so a library sees
# its own headers and those of the libraries it links, and a header of a
# layer above it does not compile. All of src/ cannot be that path: it holds
# the folders of every library. So each header is linked into a folder of
# this build that holds the library's headers alone.
function(plv_library_headers name folder)
  set(_glob GLOB)
  if(ARGN)
    set(_glob ${ARGN})
  endif()
  set(_root "${PROJECT_BINARY_DIR}/include/${name}")
  file(REMOVE_RECURSE "${_root}")
  file(MAKE_DIRECTORY "${_root}")
  file(${_glob} _headers CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/${folder}/*.h"
       "${PROJECT_SOURCE_DIR}/${folder}/*.inc")
  foreach(_header IN LISTS _headers)
    file(RELATIVE_PATH _relative "${PROJECT_SOURCE_DIR}/src" "${_header}")
    get_filename_component(_dir "${_root}/${_relative}" DIRECTORY)
    file(MAKE_DIRECTORY "${_dir}")
    file(CREATE_LINK "${_header}" "${_root}/${_relative}" SYMBOLIC)
  endforeach()
  target_include_directories(${name} PUBLIC "${_root}")
endfunction()

# plv_unity(target): batches the target's sources when PLV_UNITY is on. Names
# at file scope (anonymous namespaces included) must then differ between the
# sources of one library or test program.
function(plv_unity name)
  if(PLV_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PLV_UNITY_BATCH_SIZE})
  endif()
endfunction()

# How long one CTest entry may run, in seconds. Every entry takes well under a
# minute alone in the sanitised build; the limit leaves room for a machine
# that is small or busy with other work, and only ends a test that hangs.
set(PLV_TEST_TIMEOUT 600 CACHE STRING "Time limit of one CTest entry, in seconds")

# plv_test(name folder deps... [SHARDS n] [PROCESSORS p] [RESOURCE_LOCK lock]):
# one GoogleTest program from the folder's sources, registered with CTest.
# With SHARDS the program is run as n entries, each running every n-th of its
# cases, so that a long program runs in parallel and each entry stays well
# inside the time limit. PROCESSORS: the cores one entry keeps busy, for an
# entry whose cases start a service or a browser that works beside it, so that
# `ctest -j` does not crowd a small machine. RESOURCE_LOCK: entries naming the
# same lock never run at the same time. The entries are added once the folder
# has been read, leaving out the cases that plv_test_part takes apart.
function(plv_test name folder)
  cmake_parse_arguments(PARSE_ARGV 2 _t "" "SHARDS;PROCESSORS;RESOURCE_LOCK" "")
  file(GLOB _src CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT _src)
    set(_src "${PROJECT_SOURCE_DIR}/tests/common/NoTests.cpp")
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE plv_testmain ${_t_UNPARSED_ARGUMENTS})
  target_precompile_headers(${name} REUSE_FROM plv_testmain)
  plv_unity(${name})
  # A deferred call reads its variables when it runs, so the values are
  # written into the call now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _plv_test_entries [[${name}]] [[${name}]] \
    [[${_t_SHARDS}]] [[${_t_PROCESSORS}]] [[${_t_RESOURCE_LOCK}]] [[]])")
endfunction()

# plv_test_part(program part FILTER pattern [SHARDS n] [PROCESSORS p]
# [RESOURCE_LOCK lock]): the cases of a plv_test program that match the
# GoogleTest pattern run as entries of their own, "<program>_<part>[_i]", and
# no longer in the program's other entries: cases that start a browser, or
# that are long, get their own shards and limits.
function(plv_test_part program part)
  cmake_parse_arguments(PARSE_ARGV 2 _p "" "FILTER;SHARDS;PROCESSORS;RESOURCE_LOCK" "")
  set_property(GLOBAL APPEND PROPERTY PLV_TEST_PARTS_${program} "${_p_FILTER}")
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _plv_test_entries [[${program}_${part}]] [[${program}]] \
    [[${_p_SHARDS}]] [[${_p_PROCESSORS}]] [[${_p_RESOURCE_LOCK}]] [[${_p_FILTER}]])")
endfunction()

# The CTest entries of one program, or of one part of it (filter set).
function(_plv_test_entries entry program shards processors lock filter)
  set(_env "QT_QPA_PLATFORM=offscreen;PLV_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(NOT filter)
    # The program's own entries leave out the parts that run apart.
    get_property(_parts GLOBAL PROPERTY PLV_TEST_PARTS_${program})
    if(_parts)
      list(JOIN _parts ":" filter)
      set(filter "-${filter}")
    endif()
  endif()
  if(filter)
    list(APPEND _env "GTEST_FILTER=${filter}")
  endif()
  set(_props TIMEOUT ${PLV_TEST_TIMEOUT})
  if(processors)
    list(APPEND _props PROCESSORS ${processors})
  endif()
  if(lock)
    list(APPEND _props RESOURCE_LOCK ${lock})
  endif()
  if(NOT shards OR shards EQUAL 1)
    add_test(NAME ${entry} COMMAND ${program})
    set_tests_properties(${entry} PROPERTIES ENVIRONMENT "${_env}" ${_props})
    return()
  endif()
  math(EXPR _last "${shards} - 1")
  foreach(_index RANGE ${_last})
    add_test(NAME ${entry}_${_index} COMMAND ${program})
    set_tests_properties(${entry}_${_index} PROPERTIES
      ENVIRONMENT "${_env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${_index}" ${_props})
  endforeach()
endfunction()

# plv_forbid_widgets(targets...): stops the configuration when one of the
# targets links Qt Widgets, directly or through any library it links. The
# check runs once every directory has been read, so that a link added later
# in another folder is seen too.
function(plv_forbid_widgets)
  # A deferred call reads its variables when it runs, so the name is written
  # into the call now.
  foreach(_target IN LISTS ARGN)
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _plv_check_no_widgets [[${_target}]])")
  endforeach()
endfunction()

# The name a link item stands for: generator expressions that only limit
# where a library is used ($<LINK_ONLY:x>, $<BUILD_INTERFACE:x>) give x;
# directory markers and other expressions give nothing.
function(_plv_link_item_name item out)
  set(_name "${item}")
  while(_name MATCHES "^\\$<(LINK_ONLY|BUILD_INTERFACE|BUILD_LOCAL_INTERFACE):(.*)>$")
    set(_name "${CMAKE_MATCH_2}")
  endwhile()
  if(_name MATCHES "^::@" OR _name MATCHES "\\$<")
    set(_name "")
  endif()
  set(${out} "${_name}" PARENT_SCOPE)
endfunction()

function(_plv_check_no_widgets root)
  set(_queue "${root}")
  set(_seen "${root}")
  set(_via_${root} "${root}")
  while(_queue)
    list(POP_FRONT _queue _current)
    set(_links "")
    foreach(_property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(_items "${_current}" ${_property})
      if(_items)
        list(APPEND _links ${_items})
      endif()
    endforeach()
    foreach(_item IN LISTS _links)
      _plv_link_item_name("${_item}" _name)
      if(NOT _name OR NOT TARGET "${_name}")
        continue()
      endif()
      get_target_property(_real "${_name}" ALIASED_TARGET)
      if(NOT _real)
        set(_real "${_name}")
      endif()
      if(_real MATCHES "^Qt[0-9]*::Widgets$")
        message(FATAL_ERROR
          "${root} links Qt Widgets (${_via_${_current}} -> ${_name}). The model libraries stay free of "
          "widgets: ask the user through the alert and file-dialog services declared in src/base/utils.")
      endif()
      if(NOT _real IN_LIST _seen)
        list(APPEND _seen "${_real}")
        list(APPEND _queue "${_real}")
        set(_via_${_real} "${_via_${_current}} -> ${_name}")
      endif()
    endforeach()
  endwhile()
endfunction()
