# The seed files of the fuzz targets, written by the programs' own writers
# at every build into corpus/<target>/ (see seeds.cpp).
if(TARGET belvane_tool AND TARGET tarvik_game AND TARGET tarvik_assets_files)
    add_executable(fuzz-seeds ${CMAKE_CURRENT_LIST_DIR}/seeds.cpp)
    our_warnings(fuzz-seeds)
    target_link_libraries(fuzz-seeds PRIVATE belvane_tool tarvik_game tarvik_platform
                          tarvik_asset_writer)
    target_include_directories(fuzz-seeds PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/inventory
                              ${PROJECT_SOURCE_DIR}/game)
    set(fuzz_seeds_stamp ${CMAKE_BINARY_DIR}/corpus/seeds.stamp)
    add_custom_command(OUTPUT ${fuzz_seeds_stamp}
        COMMAND fuzz-seeds ${CMAKE_BINARY_DIR}/corpus ${CMAKE_BINARY_DIR}/bin/tarvik.dat
                ${CMAKE_BINARY_DIR}/bin/particle.bin
        COMMAND ${CMAKE_COMMAND} -E touch ${fuzz_seeds_stamp}
        DEPENDS fuzz-seeds ${CMAKE_BINARY_DIR}/bin/tarvik.dat ${CMAKE_BINARY_DIR}/bin/particle.bin
        COMMENT "Writing the fuzz targets' seed files"
        VERBATIM)
    add_custom_target(fuzz_seed_files ALL DEPENDS ${fuzz_seeds_stamp})
    add_dependencies(fuzz_seed_files tarvik_assets_files)
endif()
