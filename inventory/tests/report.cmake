# List layout, list view, printing, font and About box.

# The arithmetic is built straight from its sources: it needs nothing else
# of the core library.
file(GLOB report_core_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/../report/core/*.cpp)
add_gtest(report_core_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/report_core_test.cpp ${report_core_sources})
target_include_directories(report_core_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
