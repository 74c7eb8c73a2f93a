# The fuzzers: the AddressSanitizer build configures this same source tree again with clang and
# TABLORA_FUZZ in its fuzz/ folder, builds it on every build, and runs each fuzz/*Fuzz.cpp
# program as a test for a bounded number of inputs grown from the seeds in fuzz/corpus/<name>/.
if(NOT TABLORA_SANITIZE STREQUAL "address" OR TABLORA_THREADED_ONLY)
  return()
endif()
find_program(TABLORA_CLANG clang)
find_program(TABLORA_CLANGXX clang++)
if(NOT TABLORA_CLANG OR NOT TABLORA_CLANGXX)
  message(WARNING "clang is missing: the fuzzers are not built (./setup.sh installs it)")
  return()
endif()

include(ExternalProject)
set(fuzz_dir ${CMAKE_BINARY_DIR}/fuzz)
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*Fuzz.cpp)
set(fuzz_programs)
foreach(src IN LISTS fuzz_sources)
  get_filename_component(name ${src} NAME_WE)
  list(APPEND fuzz_programs ${fuzz_dir}/fuzz/${name})
endforeach()
ExternalProject_Add(fuzzers
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${fuzz_dir}
  CMAKE_ARGS -DTABLORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DCMAKE_C_COMPILER=${TABLORA_CLANG} -DCMAKE_CXX_COMPILER=${TABLORA_CLANGXX}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${fuzz_programs}
  INSTALL_COMMAND "")

foreach(src IN LISTS fuzz_sources)
  get_filename_component(name ${src} NAME_WE)
  # Every run starts from the seeds alone with a fixed random seed, so it repeats exactly; it
  # keeps no corpus, and a crashing input is written to fuzz-artifacts/ in the build folder.
  file(GLOB seeds CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name}/*)
  list(JOIN seeds "," seed_list)
  set(artifacts ${CMAKE_BINARY_DIR}/fuzz-artifacts/${name}/)
  file(MAKE_DIRECTORY ${artifacts})
  add_test(NAME fuzz.${name}
    COMMAND ${fuzz_dir}/fuzz/${name} -runs=200000 -seed=1 -max_len=4096 -print_final_stats=1
            -seed_inputs=${seed_list} -artifact_prefix=${artifacts})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 300)
endforeach()
