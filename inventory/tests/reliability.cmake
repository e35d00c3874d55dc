# Reliability of the inventory's files: the fault loop over every file
# command and the tool's import, and the crash test of saving.
if(TARGET belvane_tool)
    add_gtest(belvane_reliability_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/reliability_fault_loop_test.cpp
                ${CMAKE_CURRENT_LIST_DIR}/reliability_crash_test.cpp
        LIBS belvane_tool
        LABEL reliability)
    target_include_directories(belvane_reliability_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
