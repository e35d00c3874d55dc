# Speaker tones, sound effects and the tune player, on the headless back end.
add_gtest(sound_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp
    LIBS tarvik_game tarvik_platform
    LABELS game sound)
