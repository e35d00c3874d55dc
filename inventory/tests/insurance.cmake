# The insurance report: its content and pages (core), belvane-tool report,
# and the window's command.
add_gtest(insurance_report_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/insurance_report_test.cpp
    LIBS belvane_report)
target_include_directories(insurance_report_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
if(TARGET belvane-tool)
    add_gtest(tool_report_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/tool_report_test.cpp
        LIBS belvane_report)
    target_include_directories(tool_report_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    target_compile_definitions(tool_report_test PRIVATE BELVANE_TOOL="$<TARGET_FILE:belvane-tool>")
    add_dependencies(tool_report_test belvane-tool)
endif()
if(TARGET belvane_report_qt)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    set(insurance_runtime_dir ${CMAKE_CURRENT_BINARY_DIR}/insurance-runtime)
    file(MAKE_DIRECTORY ${insurance_runtime_dir})
    file(CHMOD ${insurance_runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    add_gtest(insurance_print_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/insurance_print_test.cpp ${CMAKE_CURRENT_LIST_DIR}/report_qt_main.cpp
        LIBS belvane_report_qt Qt6::Test
        ENV QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${insurance_runtime_dir})
    target_include_directories(insurance_print_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
