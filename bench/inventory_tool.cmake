# belvane-tool export and import, whole processes, against the sqlite3 shell on
# the same 4999 realistic records.
if(TARGET belvane_store AND TARGET belvane-tool)
    add_executable(bench_inventory_tool ${CMAKE_CURRENT_LIST_DIR}/inventory_tool.cpp)
    our_warnings(bench_inventory_tool)
    target_link_libraries(bench_inventory_tool PRIVATE belvane_store)
    target_include_directories(bench_inventory_tool PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/inventory)
    target_compile_definitions(bench_inventory_tool PRIVATE BELVANE_TOOL="$<TARGET_FILE:belvane-tool>")
    add_dependencies(bench_inventory_tool belvane-tool)
endif()
