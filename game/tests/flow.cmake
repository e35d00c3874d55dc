# tarvik as a whole: the settings and score files, the menu, the sparkles
# and the program flow on the headless back end; whole scripted runs of the
# program; and one run in a real window on a virtual X server.
add_gtest(flow_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/files_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/menu_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/program_flow_test.cpp
    LIBS tarvik_game tarvik_platform
    LABEL flow)

# Whole runs of the program through its scripted headless mode.
add_gtest(flow_run_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/run_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/record_test.cpp
    LIBS tarvik_game tarvik_platform
    LABEL flow)
target_compile_definitions(flow_run_test PRIVATE TARVIK_PROGRAM="$<TARGET_FILE:tarvik>"
                                                 TARVIK_ASSETS="${CMAKE_BINARY_DIR}/bin")
add_dependencies(flow_run_test tarvik tarvik_assets_files)

# The real window under Xvfb: start, the menu, a screenshot, Esc, exit code 0.
# The screenshot stays in the build folder as flow_window_menu.png.
add_test(NAME flow_window_test
         COMMAND xvfb-run -a -n 160 -s "-screen 0 1280x1024x24"
                 sh ${CMAKE_CURRENT_LIST_DIR}/flow_window_test.sh $<TARGET_FILE:tarvik> ${CMAKE_BINARY_DIR}/bin
                 ${CMAKE_CURRENT_BINARY_DIR}/flow_window_menu.png
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
# X and the GL drivers SDL loads keep allocations for the life of the process.
set_tests_properties(flow_window_test PROPERTIES LABELS "flow;window" TIMEOUT 120 RESOURCE_LOCK xvfb
                     ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;SDL_AUDIODRIVER=dummy")

# SIGTERM against the real window during the start-up waits: the program
# ends at once with exit code 0.
add_test(NAME flow_quit_window_test
         COMMAND xvfb-run -a -n 170 -s "-screen 0 1280x1024x24"
                 sh ${CMAKE_CURRENT_LIST_DIR}/quit_window_test.sh $<TARGET_FILE:tarvik> ${CMAKE_BINARY_DIR}/bin
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(flow_quit_window_test PROPERTIES LABELS "flow;window" TIMEOUT 120 RESOURCE_LOCK xvfb
                     ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;SDL_AUDIODRIVER=dummy")

# Full screen without a window manager covers the screen; Alt+Enter leaves
# it for a centred window and comes back.
add_test(NAME flow_fullscreen_window_test
         COMMAND xvfb-run -a -n 171 -s "-screen 0 1280x1024x24"
                 sh ${CMAKE_CURRENT_LIST_DIR}/fullscreen_window_test.sh $<TARGET_FILE:tarvik> ${CMAKE_BINARY_DIR}/bin
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(flow_fullscreen_window_test PROPERTIES LABELS "flow;window" TIMEOUT 120 RESOURCE_LOCK xvfb
                     ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;SDL_AUDIODRIVER=dummy")
