# The list of a 5000-record inventory: a screenful of list view rows read
# from the file as drawn, and the whole list printed to PDF, each against
# drawing the same texts from memory.
if(TARGET belvane_report_qt)
    add_executable(bench_inventory_report ${CMAKE_CURRENT_LIST_DIR}/inventory_report.cpp)
    our_warnings(bench_inventory_report)
    target_link_libraries(bench_inventory_report PRIVATE belvane_report_qt benchmark::benchmark)
    target_include_directories(bench_inventory_report PRIVATE ${PROJECT_SOURCE_DIR}/inventory)
endif()
