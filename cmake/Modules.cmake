# korvex_add_module(<name> [USES <target>...])
#
# Makes the current folder one module of the library: the sources in src/ and generated/, the
# headers in include/, and the test program <name>_tests from tests/. The module sees the headers
# of the targets it USES and no others.
function(korvex_add_module name)
  cmake_parse_arguments(PARSE_ARGV 1 MODULE "" "" USES)

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS src/*.cpp generated/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC include)
  target_link_libraries(${name} PUBLIC ${MODULE_USES})

  # The objects, not the archive: operations that nothing calls belong to the library too.
  target_sources(korvexvision PRIVATE $<TARGET_OBJECTS:${name}>)
  target_link_libraries(korvexvision PRIVATE ${name})

  file(GLOB tests CONFIGURE_DEPENDS tests/*.cpp)
  if(KORVEX_BUILD_TESTS AND tests)
    korvex_add_tests(${name}_tests SOURCES ${tests} USES ${name})
  endif()
endfunction()
