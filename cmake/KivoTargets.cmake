# Shared compile settings and helpers for the project's targets.

set(KIVO_WARNINGS -Wall -Wextra)

if(KIVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
option(KIVO_TSAN "Build with ThreadSanitizer" OFF)
if(KIVO_TSAN)
  if(KIVO_SANITIZE)
    message(FATAL_ERROR "KIVO_TSAN and KIVO_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(KIVO_FUZZ)
  # Coverage for every library, so the fuzzers see into the decoders.
  # UBSan's object-size check finds what ASan finds more precisely, and its
  # code keeps the smallest standard-library calls (a vector's size, a shared
  # pointer's dereference) from being inlined.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=object-size -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Globbed file lists change without any CMake file changing, and the autogen
# step only re-runs for files it saw before, so an existing build tree would
# miss new Q_OBJECT headers and .moc includes. When a target's file list
# changes, drop its autogen stamp so moc runs again.
function(kivo_autogen_follows_sources target sources)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  string(REPLACE ";" "\n" content "${sources}")
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL "${content}\n")
    file(WRITE ${list_file} "${content}\n")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# kivo_add_library(<name> <folder>)
# One static library per layer folder. Sources are globbed so that new files
# need no edit here; the include root is the repository root, so headers are
# named by their folder ("sqlext/Database.h", "comms/messages/Frame.h").
function(kivo_add_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${folder}/*.cpp ${folder}/*.c ${folder}/*.h ${folder}/*.qrc)
  add_library(${name} STATIC ${sources})
  kivo_autogen_follows_sources(${name} "${sources}")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${KIVO_WARNINGS})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# kivo_add_test(<name> <folder> LIBS <libs...>)
# One GoogleTest executable per library; every *.cpp under the folder is part of it.
function(kivo_add_test name folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  add_executable(${name} ${sources})
  kivo_autogen_follows_sources(${name} "${sources}")
  target_compile_options(${name} PRIVATE ${KIVO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kivo_testmain GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300)
endfunction()
