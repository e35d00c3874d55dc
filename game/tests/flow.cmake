# tarvik as a whole: the settings and score files, the menu, the sparkles
# and the program flow on the headless back end; whole scripted runs of the
# program; and one run in a real window on a virtual X server.
add_gtest(flow_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/files_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/menu_test.cpp
    LIBS tarvik_game tarvik_platform
    LABEL flow)

# Whole runs of the program through its scripted headless mode.
add_gtest(flow_run_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/run_test.cpp
    LIBS tarvik_game tarvik_platform
    LABEL flow)
target_compile_definitions(flow_run_test PRIVATE TARVIK_PROGRAM="$<TARGET_FILE:tarvik>"
                                                 TARVIK_ASSETS="${CMAKE_BINARY_DIR}/bin")
add_dependencies(flow_run_test tarvik tarvik_assets_files)
