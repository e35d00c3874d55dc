# Tests of the data file, the form definition reader, the messages and the tool.
add_gtest(belvane_store_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_test.cpp
    LIBS belvane_core)
add_gtest(belvane_form_definition_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/form_definition_test.cpp
    LIBS belvane_core)
