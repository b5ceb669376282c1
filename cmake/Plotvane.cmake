# Helpers shared by every folder group.

set(PLV_PCH_HEADERS
  <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash> <QtCore/QVariant>
  <QtCore/QMetaObject> <QtCore/QMetaProperty> <QtCore/QDateTime> <QtCore/QFile> <QtCore/QDir>
  <QtGui/QColor> <QtGui/QImage> <QtGui/QPainter> <QtGui/QPainterPath>
  <functional> <memory> <vector> <string> <stdexcept>)

# One precompiled header for every library: a copy per library would cost a few
# hundred megabytes of disk each. It holds Core and Gui headers only, which every
# library links, so it stays valid whatever else a library adds.
file(WRITE "${PROJECT_BINARY_DIR}/empty/plv_pch.cpp" "// Only the precompiled header is built from this library.\n")
add_library(plv_pch STATIC "${PROJECT_BINARY_DIR}/empty/plv_pch.cpp")
target_link_libraries(plv_pch PUBLIC Qt6::Core Qt6::Gui)
target_precompile_headers(plv_pch PRIVATE ${PLV_PCH_HEADERS})

# plv_library(name folder deps...): one static library from the sources directly
# in the folder (sub-folders are libraries of their own).
function(plv_library name folder)
  file(GLOB _src CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/${folder}/*.cpp"
       "${PROJECT_SOURCE_DIR}/${folder}/*.h"
       "${PROJECT_SOURCE_DIR}/${folder}/*.qrc")
  if(NOT _src MATCHES "\\.cpp")
    # A folder group not yet filled still links.
    set(_empty "${PROJECT_BINARY_DIR}/empty/${name}.cpp")
    file(WRITE "${_empty}" "// This folder has no sources yet.\n")
    list(APPEND _src "${_empty}")
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src" ${RAPIDJSON_INCLUDE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  target_precompile_headers(${name} REUSE_FROM plv_pch)
endfunction()

# plv_test(name folder deps...): one GoogleTest program from the folder's sources,
# registered with CTest.
function(plv_test name folder)
  file(GLOB _src CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT _src)
    set(_src "${PROJECT_SOURCE_DIR}/tests/common/NoTests.cpp")
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE plv_testmain ${ARGN})
  target_precompile_headers(${name} REUSE_FROM plv_testmain)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PLV_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures"
    TIMEOUT 240)
endfunction()
