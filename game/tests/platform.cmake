# The platform layer, the picture reader, the tile grid, timing and the idle
# chain, all on the headless back end.
add_gtest(platform_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_library_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tile_grid_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/timing_test.cpp
    LIBS tarvik_game tarvik_platform tarvik_asset_writer
    LABELS game platform)
