# The game's picture decoding and the SDL back end's idle cost.
add_executable(bench_picture_decode ${CMAKE_CURRENT_LIST_DIR}/game_platform_decode.cpp)
our_warnings(bench_picture_decode)
target_link_libraries(bench_picture_decode PRIVATE tarvik_game tarvik_asset_writer tarvik_platform)
target_include_directories(bench_picture_decode PRIVATE ${PROJECT_SOURCE_DIR}/game)

add_executable(bench_sdl_idle ${CMAKE_CURRENT_LIST_DIR}/game_platform_idle.cpp)
our_warnings(bench_sdl_idle)
target_link_libraries(bench_sdl_idle PRIVATE tarvik_game tarvik_platform_sdl)
target_include_directories(bench_sdl_idle PRIVATE ${PROJECT_SOURCE_DIR}/game)
