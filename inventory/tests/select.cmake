# Record selection and sorting: the core over small fixture data files, and
# the dialogs on the offscreen platform.
if(TARGET belvane_core)
    add_gtest(select_core_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/select_pass_test.cpp
                ${CMAKE_CURRENT_LIST_DIR}/select_records_test.cpp
                ${CMAKE_CURRENT_LIST_DIR}/select_sort_test.cpp
        LIBS belvane_core)
    target_include_directories(select_core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
