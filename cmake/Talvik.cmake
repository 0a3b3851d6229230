# Helpers that keep the per-folder CMake files to a few lines.

# talvik_add_library(<target> [DEPS <targets>...])
# Builds one static library from every source of the current folder (and its
# subfolders), with src/ as the include root.
function(talvik_add_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# talvik_add_test(<name> SOURCES <files>... [DEPS <targets>...])
# One small test executable per suite, registered with CTest.
function(talvik_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} talvik_test_fixtures GTest::gtest)
  target_compile_options(${name} PRIVATE -Wall -Wextra
    -include ${PROJECT_SOURCE_DIR}/tests/fixtures/QtPrinters.h)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TALVIK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
