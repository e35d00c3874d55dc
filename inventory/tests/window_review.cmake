# Review checks of the main window: the help document's topics, commands run
# while a field is being typed in.
if(TARGET belvane_window)
    find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
    set(window_review_runtime_dir ${CMAKE_CURRENT_BINARY_DIR}/window-review-runtime)
    file(MAKE_DIRECTORY ${window_review_runtime_dir})
    file(CHMOD ${window_review_runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    add_gtest(belvane_window_review_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_review_test.cpp
        LIBS belvane_window Qt6::Test
        ENV QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${window_review_runtime_dir})
    target_include_directories(belvane_window_review_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    if(TARGET belvane_help)
        add_dependencies(belvane_window_review_tests belvane_help)
    endif()
endif()
