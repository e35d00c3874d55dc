# belvane-tool report --pdf of 4999 realistic records, the whole process,
# against the same report as CSV.
if(TARGET belvane_store AND TARGET belvane-tool AND TARGET belvane-report-pdf)
    add_executable(bench_inventory_report_pdf ${CMAKE_CURRENT_LIST_DIR}/inventory_report_pdf.cpp)
    our_warnings(bench_inventory_report_pdf)
    target_link_libraries(bench_inventory_report_pdf PRIVATE belvane_store)
    target_include_directories(bench_inventory_report_pdf PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/inventory)
    target_compile_definitions(bench_inventory_report_pdf PRIVATE BELVANE_TOOL="$<TARGET_FILE:belvane-tool>")
    add_dependencies(bench_inventory_report_pdf belvane-tool belvane-report-pdf)
endif()
