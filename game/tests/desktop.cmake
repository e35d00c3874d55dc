# tarvik as desktop software: command line, data file lookup, window options
# (SDL's dummy video driver, no sound).
add_gtest(desktop_game_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/desktop_test.cpp
    LIBS tarvik_game tarvik_platform_sdl SDL2::SDL2
    ENV SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    LABEL desktop)
