# List layout, list view, printing, font and About box.

# The arithmetic is built straight from its sources: it needs nothing else
# of the core library (the test takes the form's fields from the resources).
file(GLOB report_core_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/../report/*.cpp)
# The insurance report reads records, so it is tested over the core library.
list(FILTER report_core_sources EXCLUDE REGEX "/insurance_[a-z_]*\\.cpp$")
add_gtest(report_core_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/report_core_test.cpp ${report_core_sources}
    LIBS belvane_resources)
target_include_directories(report_core_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)

# Qt tests run on the offscreen platform with a private runtime directory.
set(report_runtime_dir ${CMAKE_CURRENT_BINARY_DIR}/report-runtime)
file(MAKE_DIRECTORY ${report_runtime_dir})
file(CHMOD ${report_runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(report_qt_env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${report_runtime_dir})

if(TARGET belvane_report_qt)
    add_gtest(report_print_test
        SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/report_print_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/report_qt_main.cpp
        LIBS belvane_report_qt
        ENV ${report_qt_env})
    target_include_directories(report_print_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endif()
if(TARGET belvane_report_qt)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    add_gtest(report_dialogs_test
        SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/report_dialogs_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/report_qt_main.cpp
        LIBS belvane_report_qt Qt6::Test
        ENV ${report_qt_env})
    target_include_directories(report_dialogs_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endif()
if(TARGET belvane_window_qt)
    add_gtest(report_window_test
        SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/report_window_test.cpp
        LIBS belvane_window_qt Qt6::Test
        ENV ${report_qt_env})
    target_include_directories(report_window_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endif()
