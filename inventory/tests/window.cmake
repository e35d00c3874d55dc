# The main window, the record form, the file and record commands, driven
# through the real widgets on the offscreen platform.
if(TARGET belvane_window_qt)
    find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
    set(window_runtime_dir ${CMAKE_CURRENT_BINARY_DIR}/window-runtime)
    file(MAKE_DIRECTORY ${window_runtime_dir})
    file(CHMOD ${window_runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    add_gtest(belvane_window_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_form_test.cpp
                ${CMAKE_CURRENT_LIST_DIR}/window_file_test.cpp
                ${CMAKE_CURRENT_LIST_DIR}/window_text_test.cpp
        LIBS belvane_window_qt Qt6::Test
        ENV QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${window_runtime_dir})
    target_include_directories(belvane_window_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    if(TARGET belvane_help)
        add_dependencies(belvane_window_tests belvane_help)
    endif()
    # The window with belvane-tool writing its file meanwhile.
    if(TARGET belvane-tool)
        add_gtest(belvane_window_writer_tests
            SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_other_writer_test.cpp
            LIBS belvane_window_qt Qt6::Test
            ENV QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${window_runtime_dir})
        target_include_directories(belvane_window_writer_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
        target_compile_definitions(belvane_window_writer_tests PRIVATE BELVANE_TOOL="$<TARGET_FILE:belvane-tool>")
        add_dependencies(belvane_window_writer_tests belvane-tool)
    endif()
endif()

# The real program under Xvfb, typed into with xdotool; the screenshots land
# in window-screens/ of the build folder.
find_program(XVFB_RUN xvfb-run)
find_program(XDOTOOL xdotool)
find_program(IMPORT_TOOL import)
if(TARGET belvane AND TARGET belvane-tool AND XVFB_RUN AND XDOTOOL AND IMPORT_TOOL)
    add_test(NAME belvane_window_xvfb
        COMMAND ${XVFB_RUN} -a -n 180 -s "-screen 0 1280x1024x24"
                sh ${CMAKE_CURRENT_LIST_DIR}/window_xvfb_test.sh
                $<TARGET_FILE:belvane> $<TARGET_FILE:belvane-tool>
                ${CMAKE_CURRENT_BINARY_DIR}/window-screens)
    # One virtual X server at a time: xvfb-run -a can race for a display number.
    set_tests_properties(belvane_window_xvfb PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS"
                         RESOURCE_LOCK xvfb)
endif()

# The real program in Xvfb with a FIFO, a device link, a folder or a huge
# file named as its inventory or standing where it keeps its place.
if(TARGET belvane AND XVFB_RUN AND XDOTOOL)
    add_test(NAME belvane_window_files_xvfb
        COMMAND ${XVFB_RUN} -a -n 181 -s "-screen 0 1280x1024x24"
                sh ${CMAKE_CURRENT_LIST_DIR}/window_files_xvfb_test.sh $<TARGET_FILE:belvane>)
    set_tests_properties(belvane_window_files_xvfb PROPERTIES TIMEOUT 300 PASS_REGULAR_EXPRESSION "PASS"
                         RESOURCE_LOCK xvfb LABELS "inventory;window;reliability")
endif()
