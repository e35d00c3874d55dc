# Peak memory of belvane-tool import of huge and full CSVs, paired with
# export of the same records.
if(TARGET belvane-tool)
    add_executable(bench_inventory_import ${CMAKE_CURRENT_LIST_DIR}/inventory_import.cpp)
    our_warnings(bench_inventory_import)
    add_dependencies(bench_inventory_import belvane-tool)
endif()
