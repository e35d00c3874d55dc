# Fuzz targets of the game's settings ("param.srt"), tuning ("system.srt")
# and score ("result.srt") files. The readers reach far into the game (the
# score screen, the round), so the game logic is built once, with coverage,
# for all three.
file(GLOB fuzz_game_logic_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/game/state/*.cpp
    ${PROJECT_SOURCE_DIR}/game/timing/*.cpp
    ${PROJECT_SOURCE_DIR}/game/files/*.cpp
    ${PROJECT_SOURCE_DIR}/game/screen/*.cpp
    ${PROJECT_SOURCE_DIR}/game/sound/*.cpp
    ${PROJECT_SOURCE_DIR}/game/rules/*.cpp
    ${PROJECT_SOURCE_DIR}/game/flow/*.cpp)
list(FILTER fuzz_game_logic_sources EXCLUDE REGEX "/flow/main\\.cpp$")
# The stand-in display and clock are no reader: checked by the sanitizers
# but without coverage, and optimised, since every input clears the screen.
add_library(fuzz_game_platform STATIC
    ${PROJECT_SOURCE_DIR}/game/platform/platform.cpp
    ${PROJECT_SOURCE_DIR}/game/platform/graphics.cpp
    ${PROJECT_SOURCE_DIR}/game/platform/font.cpp
    ${PROJECT_SOURCE_DIR}/game/platform/png_writer.cpp
    ${PROJECT_SOURCE_DIR}/game/platform/headless.cpp)
our_warnings(fuzz_game_platform)
target_include_directories(fuzz_game_platform PUBLIC ${PROJECT_SOURCE_DIR}/game)
target_compile_options(fuzz_game_platform PRIVATE -O2 -fsanitize=address,undefined)
add_library(fuzz_game_logic STATIC ${fuzz_game_logic_sources})
our_warnings(fuzz_game_logic)
target_link_libraries(fuzz_game_logic PUBLIC fuzz_game_platform)
target_compile_options(fuzz_game_logic PUBLIC -O1 -fsanitize=fuzzer-no-link,address,undefined)
foreach(target fuzz_game_param fuzz_game_system fuzz_game_scores)
    string(REPLACE "fuzz_" "" source ${target})
    add_executable(${target} ${CMAKE_CURRENT_LIST_DIR}/${source}.cpp)
    our_warnings(${target})
    target_link_libraries(${target} PRIVATE fuzz_game_logic)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    # The seeds come from fuzz-seeds (seeds.cmake).
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/corpus/${target})
endforeach()
