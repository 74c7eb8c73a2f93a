# The game code: one library over the subsystem folders, on engine, platform and protocol.
# Every .cpp directly in one of these folders is a game source; a new subsystem folder is added
# to this list. mplib/connection/ (the connection manager and the queues) is the game's part of
# mplib/; the .cpp files directly in mplib/ are the protocol library (mplib/CMakeLists.txt).
set(game_sources)
foreach(folder state mplib/connection kit shell overlay tables/common tables/shedding tables/betting tables/dice tables/dice/minigames lobby account)
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND game_sources ${found})
endforeach()
if(NOT game_sources)
  # Until the first game source lands, an empty unit keeps the target valid.
  set(game_stub ${CMAKE_BINARY_DIR}/game_stub.cpp)
  file(WRITE ${game_stub} "// Placeholder for the game library before its first source.\n")
  list(APPEND game_sources ${game_stub})
endif()
add_library(game STATIC ${game_sources})
target_include_directories(game PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(game PRIVATE ${TABLORA_WARNINGS})
target_link_libraries(game PUBLIC engine platform protocol tinyxml2::tinyxml2 CURL::libcurl PkgConfig::SODIUM)
