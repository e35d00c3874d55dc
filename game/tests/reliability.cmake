# Reliability of the game's files: the score file on a full disk, and whole
# scripted runs of the program over damaged settings, tuning, score and art
# files.
if(TARGET tarvik AND TARGET tarvik_assets_files)
    add_gtest(game_reliability_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/reliability_test.cpp
        LIBS tarvik_game tarvik_platform
        LABEL reliability)
    target_include_directories(game_reliability_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    target_compile_definitions(game_reliability_test PRIVATE TARVIK_PROGRAM="$<TARGET_FILE:tarvik>"
                                                             TARVIK_ASSETS="${CMAKE_BINARY_DIR}/bin")
    add_dependencies(game_reliability_test tarvik tarvik_assets_files)
endif()
