# belvane's main window under Xvfb: Select, Sort, the list view and Print List
# timed from the command to the last paint, each against its peer.
if(TARGET belvane_window_qt)
    add_executable(bench_inventory_window ${CMAKE_CURRENT_LIST_DIR}/inventory_window.cpp)
    our_warnings(bench_inventory_window)
    target_link_libraries(bench_inventory_window PRIVATE belvane_window_qt)
    target_include_directories(bench_inventory_window PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/inventory)
endif()
