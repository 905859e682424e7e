# The precompiled header of src/core/pch.h is compiled once, in tavrix_core, and reused by every
# other library, the application and the benches. Reuse needs the same compiler flags in every
# target: the definitions that differ between them (BOOST_URL_*, TAVRIX_*) name nothing that the
# header includes, and -Winvalid-pch with -Werror fails the build should that ever change.
set(TAVRIX_PCH_TARGET tavrix_core)

function(tavrix_precompiled_header target)
  if(target STREQUAL TAVRIX_PCH_TARGET)
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/core/pch.h)
  else()
    target_precompile_headers(${target} REUSE_FROM ${TAVRIX_PCH_TARGET})
  endif()
endfunction()

# One static library per folder of src/; every .cpp below the folder belongs to it.
function(tavrix_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} ${scope} ${ARGN})
  if(sources)
    tavrix_warnings(${name})
    tavrix_code_flags(${name})
    tavrix_precompiled_header(${name})
  endif()
endfunction()

# The libraries, the application, the benches and the fuzz targets: they share core's precompiled
# header, so they share these flags too.
function(tavrix_code_flags target)
  target_compile_options(${target} PRIVATE ${TAVRIX_LIBRARY_FLAGS})
endfunction()

# Test code is not optimised in any build: its bodies are long tables of cases that the optimiser
# takes most of a test build's time over, and the code under test keeps its own flags.
function(tavrix_test_flags target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

function(tavrix_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    return()
  endif()
  # GCC 12 reports false array-bounds/restrict errors inside libstdc++ string concatenation at -O2,
  # and stringop-overflow ones at -O3; they stay visible as warnings but do not fail the build.
  # In a unity batch every source is an included file, for which GCC reports a class of the file's
  # own anonymous namespace used in another of its classes as if a header had done it.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-error=array-bounds -Wno-error=restrict
    -Wno-error=stringop-overflow -Wno-subobject-linkage)
endfunction()

# One test executable per subsystem folder of tests/, each test labelled with the subsystem. They
# share the second precompiled header, tests/testing/pch.h (core's plus GoogleTest), compiled
# once in tavrix_testing: the libraries are not built with GoogleTest's definitions.
function(tavrix_tests dir label)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(exe tavrix_${dir}_tests)
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE ${ARGN} tavrix_testing GTest::gtest GTest::gmock GTest::gtest_main)
  tavrix_warnings(${exe})
  tavrix_test_flags(${exe})
  target_precompile_headers(${exe} REUSE_FROM tavrix_testing)
  add_dependencies(${exe} tavrix_vec0)
  target_compile_definitions(${exe} PRIVATE TAVRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${exe}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS ${label} ENVIRONMENT "TAVRIX_VEC0_PATH=${TAVRIX_VEC0}"
    DISCOVERY_TIMEOUT 60)
endfunction()
