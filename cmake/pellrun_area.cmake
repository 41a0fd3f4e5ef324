# Test binaries compile for build speed, not run speed. The libraries they
# test (and the module) keep the build type's optimisation; the test code,
# which only drives them, is not optimised (-O3 makes a test file take about
# twice as long to compile, and test files are most of a cold build). Each
# test binary also precompiles the headers nearly every test includes
# (GoogleTest, common standard headers, the JSON value and its texts) once
# instead of once per file; CMAKE_DISABLE_PRECOMPILE_HEADERS=ON turns that
# off. (Not -O1: with precompiled headers, GCC 12 then reports false
# -Warray-bounds findings inside the standard headers.)
function(pellrun_test_build_options target)
  target_compile_options(${target} PRIVATE -O0)
  target_precompile_headers(${target} PRIVATE
    <gtest/gtest.h> <chrono> <cstdint> <functional> <memory> <optional> <string> <string_view> <thread>
    <vector> "${PROJECT_SOURCE_DIR}/src/json/value.h" "${PROJECT_SOURCE_DIR}/src/json/parser.h"
    "${PROJECT_SOURCE_DIR}/src/json/writer.h")
endfunction()

# pellrun_area(NAME DEPS ...): the static library pellrun_<NAME> from
# src/<NAME>/**/*.cc, and, with tests on, one GoogleTest binary from
# tests/cpp/<NAME>/*_test.cpp whose cases ctest discovers.
function(pellrun_area name)
  cmake_parse_arguments(AREA "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cc)
  if(sources)
    add_library(pellrun_${name} STATIC ${sources})
    target_include_directories(pellrun_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(pellrun_${name} PUBLIC ${AREA_DEPS})
  else()
    add_library(pellrun_${name} INTERFACE)
    target_include_directories(pellrun_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(pellrun_${name} INTERFACE ${AREA_DEPS})
  endif()

  if(PELLRUN_BUILD_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/cpp/${name}/*_test.cpp)
    if(tests)
      add_executable(pellrun_${name}_tests ${tests})
      target_link_libraries(pellrun_${name}_tests PRIVATE pellrun_${name} GTest::gtest GTest::gmock GTest::gtest_main)
      target_include_directories(pellrun_${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
      pellrun_test_build_options(pellrun_${name}_tests)
      # NO_PRETTY_VALUES: a ctest name is the test's own name (a case's
      # name from its generator, else its index), never the printed bytes
      # of its parameter, which hold addresses and change between builds.
      gtest_discover_tests(pellrun_${name}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "PELLRUN_TEST_TMPDIR=${CMAKE_CURRENT_BINARY_DIR}/tmp")
    endif()
  endif()
endfunction()
