# The main window as a desktop window: values shown whole, menus that leave
# the typing alone, its place and size kept between runs, help that says
# where its document is. Each case points XDG_CONFIG_HOME at a folder of
# its own; the one given here only keeps a stray run off the user's files.
if(TARGET belvane_window)
    find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
    set(window_desktop_runtime_dir ${CMAKE_CURRENT_BINARY_DIR}/window-desktop-runtime)
    file(MAKE_DIRECTORY ${window_desktop_runtime_dir} ${CMAKE_CURRENT_BINARY_DIR}/window-desktop-config)
    file(CHMOD ${window_desktop_runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    add_gtest(belvane_window_desktop_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_desktop_test.cpp
        LIBS belvane_window Qt6::Test
        ENV QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${window_desktop_runtime_dir}
            XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/window-desktop-config)
    target_include_directories(belvane_window_desktop_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    if(TARGET belvane_help)
        add_dependencies(belvane_window_desktop_tests belvane_help)
    endif()
endif()
