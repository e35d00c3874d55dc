# Record selection and sorting: the core over small fixture data files, and
# the dialogs on the offscreen platform.
if(TARGET belvane_select)
    add_gtest(select_core_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/select_pass_test.cpp
                ${CMAKE_CURRENT_LIST_DIR}/select_records_test.cpp
                ${CMAKE_CURRENT_LIST_DIR}/select_sort_test.cpp
        LIBS belvane_select)
    target_include_directories(select_core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()

if(TARGET belvane_select_qt)
    find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
    set(select_runtime_dir ${CMAKE_CURRENT_BINARY_DIR}/select-runtime)
    file(MAKE_DIRECTORY ${select_runtime_dir})
    file(CHMOD ${select_runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    add_gtest(select_dialog_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/select_dialogs_test.cpp
        LIBS belvane_select_qt Qt6::Test
        ENV QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${select_runtime_dir})
    target_include_directories(select_dialog_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    target_compile_definitions(select_dialog_tests PRIVATE SELECT_RUNTIME_DIR="${select_runtime_dir}")
endif()

if(TARGET belvane_window_qt AND TARGET belvane_select_qt)
    add_gtest(select_window_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/select_window_test.cpp
        LIBS belvane_window_qt Qt6::Test
        ENV QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${select_runtime_dir})
    target_include_directories(select_window_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
