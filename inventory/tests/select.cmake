# Record selection and sorting: the core over fixture files, and the dialogs.
if(TARGET belvane_core)
    add_gtest(select_core_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/select_pass_test.cpp
        LIBS belvane_core)
endif()
