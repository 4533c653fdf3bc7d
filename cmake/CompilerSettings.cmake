# Flags shared by everything that is built here.

option(KORVEX_WARNINGS_AS_ERRORS "Fail the build on a compiler warning" OFF)
set(KORVEX_SANITIZERS "" CACHE STRING "Comma-separated sanitizers; any report is fatal")

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

add_compile_options(
  -Wall -Wextra
  # Layer sizes and sampling positions sit on truncation edges, and the trained models depend on
  # them: every processor must round each product before it adds.
  -ffp-contract=off
  -fno-semantic-interposition
  # Assertion messages name their source file; keep the builder's directories out of them.
  "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/="
)
add_compile_definitions(_FILE_OFFSET_BITS=64)

if(KORVEX_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  add_compile_options(-march=x86-64-v2)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-psabi) # Notes on an ABI change in GCC 7.1.
endif()

if(KORVEX_SANITIZERS)
  add_compile_options(
    -fsanitize=${KORVEX_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${KORVEX_SANITIZERS})
endif()
