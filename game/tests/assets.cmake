# The game's own art: the generated files read back with the game's readers,
# the tiles' joins and kinds, and screenshots of the pictures, the sprite
# sheet, the menu and a board on the headless display (written to screens/).
if(TARGET tarvik_art AND TARGET tarvik_game)
    add_gtest(assets_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/assets_test.cpp
        LIBS tarvik_art tarvik_game tarvik_platform
        LABELS game assets)
endif()
