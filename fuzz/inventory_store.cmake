# Fuzz targets of the inventory's data file readers and of the tool's CSV
# reader. The readers are compiled into each target so that libFuzzer sees
# their coverage.
if(TARGET belvane_resources)
    foreach(target fuzz_inventory_file fuzz_inventory_csv)
        if(target STREQUAL fuzz_inventory_file)
            add_executable(${target} ${CMAKE_CURRENT_LIST_DIR}/inventory_file.cpp ${fuzz_belvane_core_sources})
        else()
            add_executable(${target} ${CMAKE_CURRENT_LIST_DIR}/inventory_csv.cpp
                           ${PROJECT_SOURCE_DIR}/inventory/tool/csv.cpp)
        endif()
        our_warnings(${target})
        target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/inventory)
        target_link_libraries(${target} PRIVATE belvane_resources)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
        file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/corpus/${target})
    endforeach()
    file(COPY ${CMAKE_CURRENT_LIST_DIR}/corpus/inventory_file/ DESTINATION ${CMAKE_BINARY_DIR}/corpus/fuzz_inventory_file)
    file(COPY ${CMAKE_CURRENT_LIST_DIR}/corpus/inventory_csv/ DESTINATION ${CMAKE_BINARY_DIR}/corpus/fuzz_inventory_csv)
endif()
