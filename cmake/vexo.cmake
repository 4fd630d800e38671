# Build helpers shared by every module.
#
#   vexo_module(engine_core DEPS engine_log)    one library from the *.cpp files of this folder
#   vexo_test(engine_core_tests LIBS engine_core vexo_testing)
#                                               one gtest executable from the *_test.cpp files of this folder
#   vexo_bench(bench_core LIBS engine_core)     one Google Benchmark executable from the *.cpp here

set(VEXO_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address;undefined or thread")

set(VEXO_WARNINGS
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
  -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough -Werror
  -Wno-missing-field-initializers  # designated initializers leave the rest at their defaults
  -Wno-restrict                     # g++ 12 reports false overlaps inside std::string at -O3
  -Wno-array-bounds -Wno-stringop-overflow)  # and false bounds inside std::vector when optimising

if(VEXO_SANITIZE)
  foreach(s IN LISTS VEXO_SANITIZE)
    add_compile_options(-fsanitize=${s})
    add_link_options(-fsanitize=${s})
  endforeach()
  add_compile_options(-fno-omit-frame-pointer -fno-sanitize-recover=undefined)
endif()

# What is linked keeps its debug information compressed: every test binary carries the whole engine,
# and uncompressed the Debug build's executables took 5 GB of disk.
add_link_options($<$<CONFIG:Debug>:-Wl,--compress-debug-sections=zlib>)

function(vexo_apply_warnings target)
  target_compile_options(${target} PRIVATE ${VEXO_WARNINGS})
endfunction()

function(vexo_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.hpp)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    vexo_apply_warnings(${name})
  else()
    add_library(${name} INTERFACE ${headers})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

function(vexo_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  vexo_apply_warnings(${name})
  set(props ENVIRONMENT "VEXO_TEST_ASSETS=${PROJECT_SOURCE_DIR}/assets")
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

function(vexo_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  vexo_apply_warnings(${name})
endfunction()

# Adds every child folder that has a CMakeLists.txt, in name order.
function(vexo_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
