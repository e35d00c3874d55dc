# tarvik's memory and time over 1 GB files where its files belong, paired
# with the same round over its normal files.
if(TARGET tarvik AND TARGET tarvik_assets_files)
    add_executable(bench_game_files ${CMAKE_CURRENT_LIST_DIR}/game_files.cpp)
    our_warnings(bench_game_files)
    add_dependencies(bench_game_files tarvik tarvik_assets_files)
    target_compile_definitions(bench_game_files PRIVATE TARVIK_PROGRAM="$<TARGET_FILE:tarvik>")
endif()
