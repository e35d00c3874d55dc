# Tests of the data file, the form definition reader, the messages and the tool.
add_gtest(belvane_store_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_test.cpp
    LIBS belvane_store)
add_gtest(belvane_form_definition_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/form_definition_test.cpp
    LIBS belvane_store)
if(TARGET belvane-tool)
    add_gtest(belvane_tool_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/tool_test.cpp
                ${CMAKE_CURRENT_LIST_DIR}/tool_writers_test.cpp
        LIBS belvane_tool)
    target_compile_definitions(belvane_tool_tests PRIVATE BELVANE_TOOL="$<TARGET_FILE:belvane-tool>")
    add_dependencies(belvane_tool_tests belvane-tool)
endif()
# The data file's text encoding (Windows-1252 <-> UTF-8).
add_gtest(belvane_text_encoding_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_encoding_test.cpp
    LIBS belvane_store
    LABEL inventory)
# Stored text to and from QString, and the guard of boxes that take it.
if(TARGET belvane_store_qt)
    add_gtest(belvane_shown_text_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/shown_text_test.cpp
        LIBS belvane_store_qt
        LABEL inventory)
endif()
