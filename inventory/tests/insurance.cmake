# The insurance report: its content and pages (core), belvane-tool report,
# and the window's command.
add_gtest(insurance_report_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/insurance_report_test.cpp
    LIBS belvane_core)
target_include_directories(insurance_report_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
if(TARGET belvane-tool)
    add_gtest(tool_report_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/tool_report_test.cpp
        LIBS belvane_core)
    target_include_directories(tool_report_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    target_compile_definitions(tool_report_test PRIVATE BELVANE_TOOL="$<TARGET_FILE:belvane-tool>")
    add_dependencies(tool_report_test belvane-tool)
endif()
