# Fuzz target of the field value rules over any text.
add_executable(fuzz_inventory_values ${CMAKE_CURRENT_LIST_DIR}/inventory_values.cpp
    ${PROJECT_SOURCE_DIR}/inventory/store/field_values.cpp)
our_warnings(fuzz_inventory_values)
target_include_directories(fuzz_inventory_values PRIVATE ${PROJECT_SOURCE_DIR}/inventory)
target_compile_options(fuzz_inventory_values PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_options(fuzz_inventory_values PRIVATE -fsanitize=fuzzer,address,undefined)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/corpus/inventory_values/ DESTINATION ${CMAKE_BINARY_DIR}/corpus/fuzz_inventory_values)
