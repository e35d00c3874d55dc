# The platform layer, the picture reader, the tile grid, timing and the idle
# chain, all on the headless back end.
add_gtest(platform_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_library_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tile_grid_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/timing_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/headless_test.cpp
    LIBS tarvik_game tarvik_platform tarvik_asset_writer
    LABELS game platform)

# The SDL back end on SDL's dummy video and disk audio drivers.
add_gtest(platform_sdl_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sdl_backend_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/sdl_frame_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/gamepad_test.cpp
    LIBS tarvik_game tarvik_platform_sdl SDL2::SDL2
    ENV SDL_VIDEODRIVER=dummy
    LABELS game platform)

# The SDL back end in a real window on a virtual X server; it takes and
# checks screenshots of the desktop.
add_executable(platform_window_test ${CMAKE_CURRENT_LIST_DIR}/sdl_window_test.cpp)
our_warnings(platform_window_test)
target_link_libraries(platform_window_test PRIVATE tarvik_game tarvik_asset_writer tarvik_platform_sdl SDL2::SDL2
                      GTest::gtest GTest::gtest_main)
add_test(NAME platform_window_test
         COMMAND xvfb-run -a -n 140 -s "-screen 0 1280x1024x24" $<TARGET_FILE:platform_window_test>
                 --gtest_filter=-SdlAcceleratedWindowTest.*
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
# Display numbers from 140 up, and one virtual X server at a time, so that
# xvfb-run's search for a free display does not race another test's. The
# speaker is checked by platform_sdl_test; here SDL's silent driver keeps the
# machine's sound libraries out of the leak check.
set_tests_properties(platform_window_test PROPERTIES LABELS "game;platform;window" TIMEOUT 120 RESOURCE_LOCK xvfb
                     ENVIRONMENT "SDL_AUDIODRIVER=dummy")

# A virtual game controller plays the whole game in a real window under
# openbox, from the title to a name in the score table, recorded as it goes;
# the recording then plays back to the same score file without a window and
# in the window. The screenshots land in gamepad-screens/ of the build folder.
find_program(OPENBOX openbox)
find_program(IMPORT_TOOL import)
if(TARGET tarvik AND TARGET tarvik_assets_files AND OPENBOX AND IMPORT_TOOL)
    add_executable(gamepad_window_run ${CMAKE_CURRENT_LIST_DIR}/gamepad_window_run.cpp)
    our_warnings(gamepad_window_run)
    target_link_libraries(gamepad_window_run PRIVATE tarvik_game tarvik_platform_sdl SDL2::SDL2)
    add_dependencies(gamepad_window_run tarvik_assets_files)
    add_test(NAME gamepad_window_test
             COMMAND xvfb-run -a -n 190 -s "-screen 0 1280x1024x24"
                     sh ${CMAKE_CURRENT_LIST_DIR}/gamepad_window_test.sh $<TARGET_FILE:gamepad_window_run>
                     $<TARGET_FILE:tarvik> ${CMAKE_BINARY_DIR}/bin ${CMAKE_CURRENT_BINARY_DIR}/gamepad-screens)
    set_tests_properties(gamepad_window_test PROPERTIES LABELS "game;platform;window" TIMEOUT 420 RESOURCE_LOCK xvfb
                         ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;SDL_AUDIODRIVER=dummy")
endif()

# The accelerated path through SDL's GL renderer (skipped where there is
# none). The GL driver is unloaded with allocations it never frees, so the
# leak check is off for this one.
add_test(NAME platform_window_gl_test
         COMMAND xvfb-run -a -n 141 -s "-screen 0 1280x1024x24" $<TARGET_FILE:platform_window_test>
                 --gtest_filter=SdlAcceleratedWindowTest.*
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(platform_window_gl_test PROPERTIES LABELS "game;platform;window" TIMEOUT 120 RESOURCE_LOCK xvfb
                     ENVIRONMENT "SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
