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
