# tarvik as a whole program in its window on Xvfb: processor time, frames and
# memory of each moment against the goals, beside a plain SDL program.
find_package(X11 QUIET)
find_package(SDL2 QUIET CONFIG)
if(TARGET tarvik AND X11_FOUND AND X11_Xdamage_FOUND AND TARGET SDL2::SDL2)
    add_executable(bench_game_window ${CMAKE_CURRENT_LIST_DIR}/game_window.cpp ${CMAKE_CURRENT_LIST_DIR}/game_window_x11.cpp)
    our_warnings(bench_game_window)
    target_link_libraries(bench_game_window PRIVATE tarvik_game tarvik_platform_sdl SDL2::SDL2 X11::X11 X11::Xdamage)
    target_include_directories(bench_game_window PRIVATE ${PROJECT_SOURCE_DIR}/game)
    target_compile_definitions(bench_game_window PRIVATE TARVIK_PROGRAM="$<TARGET_FILE:tarvik>"
                                                         TARVIK_ASSETS="$<TARGET_FILE_DIR:tarvik>")
    add_dependencies(bench_game_window tarvik)
    if(TARGET tarvik_assets_files)
        add_dependencies(bench_game_window tarvik_assets_files)
    endif()
elseif(TARGET tarvik)
    message(STATUS "bench_game_window needs the X11 and Xdamage headers (libx11-dev, libxdamage-dev)")
endif()
