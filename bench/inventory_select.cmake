# Selection and sorting against SQLite on the same 5000 records.
find_package(SQLite3)
if(TARGET belvane_select AND SQLite3_FOUND)
    add_executable(bench_inventory_select ${CMAKE_CURRENT_LIST_DIR}/inventory_select.cpp)
    our_warnings(bench_inventory_select)
    target_link_libraries(bench_inventory_select PRIVATE belvane_select SQLite::SQLite3
                          benchmark::benchmark)
    target_include_directories(bench_inventory_select PRIVATE ${PROJECT_SOURCE_DIR}/inventory)
endif()
