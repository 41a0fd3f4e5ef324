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
      gtest_discover_tests(pellrun_${name}_tests DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "PELLRUN_TEST_TMPDIR=${CMAKE_CURRENT_BINARY_DIR}/tmp")
    endif()
  endif()
endfunction()
