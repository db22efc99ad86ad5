# vt_test(NAME name SOURCES ... LIBS ...): one GoogleTest binary registered test by test with CTest.
function(vt_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  # The tests' environment comes through a launcher: gtest_discover_tests passes a list-valued
  # ENVIRONMENT property on as separate arguments, which keeps only its first entry.
  set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy;VT_SERVER=off;VT_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()

# vt_bench(NAME name SOURCES ... LIBS ...): a Google Benchmark binary (run by hand, never by CTest).
function(vt_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${B_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
