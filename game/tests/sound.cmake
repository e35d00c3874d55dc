# Speaker tones, sound effects and the tune player, on the headless back end.
add_gtest(sound_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp
    LIBS tarvik_game tarvik_platform
    LABELS game sound)

# The same speaker through SDL audio, written to a file by SDL's disk driver
# (the test sets the driver up itself).
if(TARGET tarvik_platform_sdl)
    add_gtest(sound_sdl_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_sdl_test.cpp
        LIBS tarvik_game tarvik_platform_sdl
        LABELS game sound)
endif()
