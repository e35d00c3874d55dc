# Fuzz target of a recording played back (--replay, --headless --script): the
# script parser in its strict recording form, with the date arithmetic.
add_executable(fuzz_game_recording ${CMAKE_CURRENT_LIST_DIR}/game_recording.cpp
    ${PROJECT_SOURCE_DIR}/game/flow/scripted_run.cpp
    ${PROJECT_SOURCE_DIR}/game/flow/recording.cpp
    ${PROJECT_SOURCE_DIR}/game/platform/platform.cpp
    ${PROJECT_SOURCE_DIR}/game/platform/graphics.cpp
    ${PROJECT_SOURCE_DIR}/game/platform/font.cpp
    ${PROJECT_SOURCE_DIR}/game/platform/png_writer.cpp
    ${PROJECT_SOURCE_DIR}/game/platform/headless.cpp)
our_warnings(fuzz_game_recording)
target_include_directories(fuzz_game_recording PRIVATE ${PROJECT_SOURCE_DIR}/game)
target_compile_options(fuzz_game_recording PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_options(fuzz_game_recording PRIVATE -fsanitize=fuzzer,address,undefined)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/corpus/game_recording/ DESTINATION ${CMAKE_BINARY_DIR}/corpus/fuzz_game_recording)
