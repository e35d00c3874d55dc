# Review checks of the main window's pieces: the help document's topics.
if(TARGET belvane_window)
    find_package(Qt6 REQUIRED COMPONENTS Core)
    add_gtest(belvane_window_review_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_review_test.cpp
        LIBS belvane_window Qt6::Core)
    if(TARGET belvane_help)
        add_dependencies(belvane_window_review_tests belvane_help)
    endif()
endif()
