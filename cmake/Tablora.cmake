# Helpers shared by every folder's CMakeLists.

include(GoogleTest)

# tablora_library(name folder [DEPS ...]): a static library of every .cpp in folder.
function(tablora_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS;EXCLUDE" ${ARGN})
  set(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TABLORA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# The definitions every test program and support library compiles with.
set(TABLORA_TEST_DEFINITIONS
  TABLORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TABLORA_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources"
  TABLORA_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")

# tablora_tests(folder LIBS ... [SUPPORT_IN_PROGRAM]): one test program of tests/<folder>/*Test.cpp,
# and a second one of *ThreadedTest.cpp labelled "threaded" for the
# ThreadSanitizer pass. The helpers of tests/<folder>/support/*.cpp are compiled once, into the
# static library <folder>_support that both programs link (and tests of other folders may link);
# SUPPORT_IN_PROGRAM compiles them into each program instead, for helpers that register
# themselves by a static initialiser, which a library member nobody calls would lose.
function(tablora_tests folder)
  cmake_parse_arguments(ARG "SUPPORT_IN_PROGRAM" "" "LIBS" ${ARGN})
  string(REPLACE "/" "_" base ${folder})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*Test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/support/*.cpp)
  set(support_lib)
  if(support AND NOT ARG_SUPPORT_IN_PROGRAM)
    # Built only when a program links it.
    set(support_lib ${base}_support)
    add_library(${support_lib} STATIC EXCLUDE_FROM_ALL ${support})
    target_include_directories(${support_lib} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    target_compile_options(${support_lib} PRIVATE ${TABLORA_WARNINGS})
    target_compile_definitions(${support_lib} PRIVATE ${TABLORA_TEST_DEFINITIONS})
    target_link_libraries(${support_lib} PUBLIC ${ARG_LIBS} engine_rig GTest::gtest GTest::gmock Threads::Threads)
    set(support)
  endif()
  set(threaded ${all})
  list(FILTER threaded INCLUDE REGEX "ThreadedTest\\.cpp$")
  set(plain ${all})
  list(FILTER plain EXCLUDE REGEX "ThreadedTest\\.cpp$")
  set(groups)
  if(plain AND NOT TABLORA_THREADED_ONLY)
    list(APPEND groups "${base}_tests|plain")
  endif()
  if(threaded)
    list(APPEND groups "${base}_threaded_tests|threaded")
  endif()
  foreach(group IN LISTS groups)
    string(REPLACE "|" ";" parts ${group})
    list(GET parts 0 exe)
    list(GET parts 1 kind)
    if(kind STREQUAL "threaded")
      set(files ${threaded})
      # One label only: a list of labels does not survive the discovery script.
      set(labels "threaded")
    else()
      set(files ${plain})
      set(labels "${base}")
    endif()
    add_executable(${exe} ${files} ${support})
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    target_compile_options(${exe} PRIVATE ${TABLORA_WARNINGS})
    target_compile_definitions(${exe} PRIVATE ${TABLORA_TEST_DEFINITIONS})
    target_link_libraries(${exe} PRIVATE ${support_lib} ${ARG_LIBS} engine_rig GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${labels}" TIMEOUT 120)
  endforeach()
endfunction()
