# Fuzz target of belvane-tool's import over any CSV bytes.
if(TARGET belvane_resources)
    add_executable(fuzz_inventory_import ${CMAKE_CURRENT_LIST_DIR}/inventory_import.cpp
        ${PROJECT_SOURCE_DIR}/inventory/tool/commands.cpp
        ${PROJECT_SOURCE_DIR}/inventory/tool/csv.cpp
        ${PROJECT_SOURCE_DIR}/inventory/tool/import_values.cpp
        ${PROJECT_SOURCE_DIR}/inventory/tool/report_command.cpp
        ${fuzz_belvane_core_sources})
    our_warnings(fuzz_inventory_import)
    target_include_directories(fuzz_inventory_import PRIVATE ${PROJECT_SOURCE_DIR}/inventory)
    target_link_libraries(fuzz_inventory_import PRIVATE belvane_resources)
    target_compile_options(fuzz_inventory_import PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_inventory_import PRIVATE -fsanitize=fuzzer,address,undefined)
    # The seeds come from fuzz-seeds (seeds.cmake).
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/corpus/fuzz_inventory_import)
endif()
