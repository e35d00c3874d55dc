# belvane as desktop software: command line, a named file opened as Open
# opens it, the help document's place; the value totals, print preview and
# Duplicate Record. Qt on the offscreen platform.
if(TARGET belvane_window_qt)
    find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
    set(desktop_runtime_dir ${CMAKE_CURRENT_BINARY_DIR}/desktop-runtime)
    file(MAKE_DIRECTORY ${desktop_runtime_dir})
    file(CHMOD ${desktop_runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    add_gtest(belvane_desktop_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/desktop_test.cpp
                ${CMAKE_CURRENT_LIST_DIR}/desktop_features_test.cpp
        LIBS belvane_window_qt Qt6::Test
        ENV QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${desktop_runtime_dir}
        LABEL desktop)
    target_include_directories(belvane_desktop_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    if(TARGET belvane_help)
        add_dependencies(belvane_desktop_tests belvane_help)
    endif()
endif()
