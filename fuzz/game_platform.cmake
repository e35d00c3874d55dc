# Fuzz targets of the game's readers of outside bytes: the image library with
# its PCX pictures, and the sprite sheet. The readers are compiled into each
# target so that libFuzzer sees their coverage, with the screen layer's part
# of the run that holds what they read (and what that part holds).
file(GLOB game_run_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/game/state/*.cpp
    ${PROJECT_SOURCE_DIR}/game/timing/*.cpp)
set(game_reader_sources
    ${game_run_sources}
    ${PROJECT_SOURCE_DIR}/game/screen/screen_run.cpp
    ${PROJECT_SOURCE_DIR}/game/screen/board.cpp
    ${PROJECT_SOURCE_DIR}/game/screen/sparkles.cpp
    ${PROJECT_SOURCE_DIR}/game/platform/platform.cpp
    ${PROJECT_SOURCE_DIR}/game/platform/graphics.cpp
    ${PROJECT_SOURCE_DIR}/game/platform/font.cpp
    ${PROJECT_SOURCE_DIR}/game/platform/png_writer.cpp
    ${PROJECT_SOURCE_DIR}/game/platform/headless.cpp
    ${PROJECT_SOURCE_DIR}/game/screen/image_library.cpp
    ${PROJECT_SOURCE_DIR}/game/screen/graphics_start.cpp
    ${PROJECT_SOURCE_DIR}/game/screen/sprite_sheet.cpp
    ${PROJECT_SOURCE_DIR}/game/screen/tile_grid.cpp
    ${PROJECT_SOURCE_DIR}/game/files/data_path.cpp
    ${PROJECT_SOURCE_DIR}/game/files/game_files.cpp)
foreach(target fuzz_game_pictures fuzz_game_sprites)
    string(REPLACE "fuzz_" "" source ${target})
    add_executable(${target} ${CMAKE_CURRENT_LIST_DIR}/${source}.cpp ${game_reader_sources})
    our_warnings(${target})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/game)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    file(COPY ${CMAKE_CURRENT_LIST_DIR}/corpus/${source}/ DESTINATION ${CMAKE_BINARY_DIR}/corpus/${target})
endforeach()
