# The art generator: draws every picture and tile of the game in code and
# writes tarvik.dat and particle.bin beside the game, as part of every build.
add_library(tarvik_art STATIC
    ${CMAKE_CURRENT_LIST_DIR}/raster.cpp
    ${CMAKE_CURRENT_LIST_DIR}/glyphs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprites.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/asset_files.cpp)
our_warnings(tarvik_art)
add_layer(tarvik_art assets USES assets)

add_executable(tarvik-assets ${CMAKE_CURRENT_LIST_DIR}/tarvik_assets.cpp)
our_warnings(tarvik-assets)
add_layer(tarvik-assets assets USES assets)
target_link_libraries(tarvik-assets PRIVATE tarvik_art)

set(TARVIK_ASSET_FILES ${CMAKE_BINARY_DIR}/bin/tarvik.dat ${CMAKE_BINARY_DIR}/bin/particle.bin)
add_custom_command(
    OUTPUT ${TARVIK_ASSET_FILES}
    COMMAND tarvik-assets ${CMAKE_BINARY_DIR}/bin
    DEPENDS tarvik-assets
    COMMENT "Drawing the game's pictures and tiles"
    VERBATIM)
add_custom_target(tarvik_assets_files ALL DEPENDS ${TARVIK_ASSET_FILES})
