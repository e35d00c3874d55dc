# The main window as a desktop window: values shown whole, menus that leave
# the typing alone, its place and size kept between runs, help that says
# where its document is. Each case points XDG_CONFIG_HOME at a folder of
# its own; the one given here only keeps a stray run off the user's files.
if(TARGET belvane_window_qt)
    find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
    set(window_desktop_runtime_dir ${CMAKE_CURRENT_BINARY_DIR}/window-desktop-runtime)
    file(MAKE_DIRECTORY ${window_desktop_runtime_dir} ${CMAKE_CURRENT_BINARY_DIR}/window-desktop-config)
    file(CHMOD ${window_desktop_runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    add_gtest(belvane_window_desktop_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_desktop_test.cpp
        LIBS belvane_window_qt Qt6::Test
        ENV QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${window_desktop_runtime_dir}
            XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/window-desktop-config)
    target_include_directories(belvane_window_desktop_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    if(TARGET belvane_help)
        add_dependencies(belvane_window_desktop_tests belvane_help)
    endif()
endif()

# The real program under a window manager (openbox) in Xvfb: placement,
# dialog frames, the selection kept through message boxes, maximising and
# its memory. The screenshots land in window-wm-screens/ of the build folder.
find_program(XVFB_RUN xvfb-run)
find_program(XDOTOOL xdotool)
find_program(IMPORT_TOOL import)
find_program(OPENBOX openbox)
find_program(XPROP xprop)
find_program(XWININFO xwininfo)
if(TARGET belvane AND TARGET belvane-tool AND XVFB_RUN AND XDOTOOL AND IMPORT_TOOL AND OPENBOX
   AND XPROP AND XWININFO)
    add_test(NAME belvane_window_manager_xvfb
        COMMAND ${XVFB_RUN} -a -n 181 -s "-screen 0 1280x1024x24"
                sh ${CMAKE_CURRENT_LIST_DIR}/window_wm_xvfb_test.sh
                $<TARGET_FILE:belvane> $<TARGET_FILE:belvane-tool>
                ${CMAKE_CURRENT_BINARY_DIR}/window-wm-screens)
    set_tests_properties(belvane_window_manager_xvfb PROPERTIES TIMEOUT 120
                         PASS_REGULAR_EXPRESSION "PASS" RESOURCE_LOCK xvfb)
endif()
