# Fuzz target of the selection and sorting passes over any record bytes.
if(TARGET belvane_resources)
    file(GLOB select_fuzz_sources CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/inventory/select/*.cpp)
    list(FILTER select_fuzz_sources EXCLUDE REGEX "select_commands\\.cpp$")
    add_executable(fuzz_inventory_select ${CMAKE_CURRENT_LIST_DIR}/inventory_select.cpp
        ${select_fuzz_sources}
        ${PROJECT_SOURCE_DIR}/inventory/store/data_file.cpp
        ${PROJECT_SOURCE_DIR}/inventory/store/file_system.cpp
        ${PROJECT_SOURCE_DIR}/inventory/store/messages.cpp
        ${PROJECT_SOURCE_DIR}/inventory/window/core/form_definition.cpp)
    target_include_directories(fuzz_inventory_select PRIVATE ${PROJECT_SOURCE_DIR}/inventory)
    target_link_libraries(fuzz_inventory_select PRIVATE belvane_resources)
    target_compile_options(fuzz_inventory_select PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_inventory_select PRIVATE -fsanitize=fuzzer,address,undefined)
    file(COPY ${CMAKE_CURRENT_LIST_DIR}/corpus/inventory_select/
         DESTINATION ${CMAKE_BINARY_DIR}/corpus/fuzz_inventory_select)
endif()
