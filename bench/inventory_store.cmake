# The data file of a 5000-record inventory: build_index, opening and saving
# against plain file work, and the peak memory of belvane-tool info.
if(TARGET belvane_store)
    add_executable(bench_inventory_store ${CMAKE_CURRENT_LIST_DIR}/inventory_store.cpp)
    our_warnings(bench_inventory_store)
    target_link_libraries(bench_inventory_store PRIVATE belvane_store benchmark::benchmark)
    target_include_directories(bench_inventory_store PRIVATE ${PROJECT_SOURCE_DIR}/inventory)
    if(TARGET belvane-tool)
        add_dependencies(bench_inventory_store belvane-tool)
    endif()
endif()
