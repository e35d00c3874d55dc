# Fuzz target of the selection and sorting passes over any record bytes.
if(TARGET belvane_resources)
    add_executable(fuzz_inventory_select ${CMAKE_CURRENT_LIST_DIR}/inventory_select.cpp ${fuzz_belvane_core_sources})
    our_warnings(fuzz_inventory_select)
    target_include_directories(fuzz_inventory_select PRIVATE ${PROJECT_SOURCE_DIR}/inventory)
    target_link_libraries(fuzz_inventory_select PRIVATE belvane_resources)
    target_compile_options(fuzz_inventory_select PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_inventory_select PRIVATE -fsanitize=fuzzer,address,undefined)
    file(COPY ${CMAKE_CURRENT_LIST_DIR}/corpus/inventory_select/
         DESTINATION ${CMAKE_BINARY_DIR}/corpus/fuzz_inventory_select)
endif()
