# GoogleTest, built from Debian's source package so that it matches each preset's processor and
# standard library.

set(KORVEX_GOOGLETEST_DIR "/usr/src/googletest/googletest" CACHE PATH "GoogleTest's sources")

add_library(googletest STATIC
  "${KORVEX_GOOGLETEST_DIR}/src/gtest-all.cc" "${KORVEX_GOOGLETEST_DIR}/src/gtest_main.cc")
target_include_directories(googletest SYSTEM
  PUBLIC "${KORVEX_GOOGLETEST_DIR}/include" PRIVATE "${KORVEX_GOOGLETEST_DIR}")
target_compile_options(googletest PRIVATE -w PUBLIC -O1) # Tests cost build time, not run time.
find_package(Threads REQUIRED)
target_link_libraries(googletest PUBLIC Threads::Threads)

include(GoogleTest)

# korvex_add_tests(<name> SOURCES <file>... [USES <target>...])
#
# Adds a test program. ctest runs each of its tests in a process of its own.
function(korvex_add_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 TESTS "" "" "SOURCES;USES")
  add_executable(${name} ${TESTS_SOURCES})
  target_link_libraries(${name} PRIVATE ${TESTS_USES} test_support)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# korvex_add_generated_test_source(<module> <generator source> <file name>)
#
# Tests a code generator by compiling what it writes. The generator is a program that uses <module>
# and writes the file named by its one argument; the build runs it, under the emulator if need be,
# and adds that file to <module>_tests: a source is compiled, a header can be included.
function(korvex_add_generated_test_source module generatorSource fileName)
  get_filename_component(generator "${generatorSource}" NAME_WE)
  add_executable(${generator} "${generatorSource}")
  target_link_libraries(${generator} PRIVATE ${module})

  set(output "${CMAKE_CURRENT_BINARY_DIR}/${fileName}")
  add_custom_command(OUTPUT "${output}" COMMAND ${generator} "${output}" DEPENDS ${generator} VERBATIM)
  target_sources(${module}_tests PRIVATE "${output}")
  target_include_directories(${module}_tests PRIVATE "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()
