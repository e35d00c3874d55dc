# Rounds of tarvik: state, board, moves, play loop and computer player, on
# the headless back end.
add_gtest(rounds_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/round_state_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/moves_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/play_loop_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/autoplay_test.cpp
    LIBS tarvik_game tarvik_platform
    LABELS game rounds)

# The program in a real window on a virtual X server: the computer plays on
# H and Esc leaves. One virtual X server at a time (see platform.cmake).
if(TARGET tarvik AND TARGET tarvik_assets_files)
    add_test(NAME rounds_window_test
             COMMAND xvfb-run -a -n 150 -s "-screen 0 1280x1024x24"
                     ${CMAKE_CURRENT_LIST_DIR}/round_window_test.sh $<TARGET_FILE:tarvik> ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(rounds_window_test PROPERTIES LABELS "game;rounds;window" TIMEOUT 120 RESOURCE_LOCK xvfb
                         ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;SDL_AUDIODRIVER=dummy")
endif()
