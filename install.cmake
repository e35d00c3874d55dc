# Installation of both programs as desktop software, under GNUInstallDirs:
# the programs, the game's data files, belvane's help document, launchers,
# icons, AppStream metainfo, the MIME type of .bvn files and the man pages.
include(GNUInstallDirs)

set(desktop_data ${CMAKE_CURRENT_LIST_DIR}/data)
set(TARVIK_APP_ID io.github.tarvik_belvane.tarvik)
set(BELVANE_APP_ID io.github.tarvik_belvane.belvane)

# Where the installed programs find their data when it is not in the current
# directory: relative to the program first, so an installed tree that is
# moved (or installed with --prefix) still works, then the configured path.
# Only the files that use them get these definitions.
set(TARVIK_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/tarvik)
set(BELVANE_HELP_SUBDIR ${CMAKE_INSTALL_DATADIR}/belvane)
file(RELATIVE_PATH tarvik_data_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/tarvik)
file(RELATIVE_PATH belvane_help_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/belvane)
set(game_source ${CMAKE_CURRENT_LIST_DIR}/game)
set(inventory_source ${CMAKE_CURRENT_LIST_DIR}/inventory)
if(TARGET tarvik_game)
    set_source_files_properties(${game_source}/files/data_path.cpp TARGET_DIRECTORY tarvik_game
        PROPERTIES COMPILE_DEFINITIONS
        "TARVIK_DATA_DIR_FROM_BIN=\"${tarvik_data_from_bin}\";TARVIK_DATA_DIR=\"${CMAKE_INSTALL_FULL_DATADIR}/tarvik\"")
endif()
if(TARGET tarvik_game)
    set_source_files_properties(${game_source}/flow/command_line.cpp TARGET_DIRECTORY tarvik_game
        PROPERTIES COMPILE_DEFINITIONS "TARVIK_VERSION=\"${PROJECT_VERSION}\"")
endif()
if(TARGET belvane_window_qt)
    set_source_files_properties(${inventory_source}/window/qt/launch.cpp TARGET_DIRECTORY belvane_window_qt
        PROPERTIES COMPILE_DEFINITIONS
        "BELVANE_VERSION=\"${PROJECT_VERSION}\";BELVANE_HELP_DIR_FROM_BIN=\"${belvane_help_from_bin}\";BELVANE_HELP_DIR=\"${CMAKE_INSTALL_FULL_DATADIR}/belvane\"")
endif()

foreach(program tarvik belvane belvane-tool)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()

if(TARGET tarvik)
    install(PROGRAMS ${desktop_data}/tarvik-launcher DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_BINARY_DIR}/bin/tarvik.dat ${CMAKE_BINARY_DIR}/bin/particle.bin
            DESTINATION ${TARVIK_DATA_SUBDIR})
    install(FILES ${desktop_data}/applications/${TARVIK_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${desktop_data}/metainfo/${TARVIK_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${desktop_data}/man/tarvik.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

if(TARGET belvane)
    set(help_document ${CMAKE_CURRENT_LIST_DIR}/inventory/resources/qt/help/belvane-help.html)
    install(FILES ${help_document} DESTINATION ${BELVANE_HELP_SUBDIR})
    install(FILES ${desktop_data}/applications/${BELVANE_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${desktop_data}/metainfo/${BELVANE_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${desktop_data}/mime/belvane.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
            RENAME ${BELVANE_APP_ID}.xml)
    install(FILES ${desktop_data}/man/belvane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
if(TARGET belvane-tool)
    install(FILES ${desktop_data}/man/belvane-tool.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
# belvane-tool runs its PDF writer from the helpers' folder, found relative to itself.
if(TARGET belvane-report-pdf)
    install(TARGETS belvane-report-pdf RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/belvane)
    file(RELATIVE_PATH belvane_libexec_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
         ${CMAKE_INSTALL_FULL_LIBEXECDIR}/belvane)
    set_source_files_properties(${inventory_source}/tool/report_command.cpp
        TARGET_DIRECTORY belvane_tool
        PROPERTIES COMPILE_DEFINITIONS "BELVANE_LIBEXEC_FROM_BIN=\"${belvane_libexec_from_bin}\"")
endif()

foreach(app tarvik belvane)
    if(TARGET ${app})
        foreach(size 16 32 48 64 128 256)
            install(FILES ${desktop_data}/icons/${size}x${size}/${app}.png
                    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
        endforeach()
        install(FILES ${desktop_data}/icons/${app}.svg
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    endif()
endforeach()

# cmake --install into a temporary prefix, and the installed tree checked.
if(BUILD_TESTS AND TARGET tarvik AND TARGET belvane AND TARGET belvane-tool)
    find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
    find_program(APPSTREAMCLI appstreamcli)
    if(DESKTOP_FILE_VALIDATE AND APPSTREAMCLI)
        add_test(NAME desktop_install
                 COMMAND sh ${desktop_data}/tests/install_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
        set_tests_properties(desktop_install PROPERTIES
            TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS" LABELS desktop)
        # Both programs from the installed tree in real windows; screenshots
        # in installed-screens/ of the build folder. One virtual X server at
        # a time and only the tests' fonts, as the other window tests.
        add_test(NAME desktop_installed_windows
                 COMMAND xvfb-run -a -n 170 -s "-screen 0 1280x1024x24"
                         sh ${desktop_data}/tests/installed_windows_test.sh ${CMAKE_BINARY_DIR}
                         ${CMAKE_BINARY_DIR}/installed-screens)
        set_tests_properties(desktop_installed_windows PROPERTIES
            TIMEOUT 180 PASS_REGULAR_EXPRESSION "PASS" LABELS desktop RESOURCE_LOCK xvfb
            ENVIRONMENT FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/inventory/tests/fonts.conf)
    else()
        message(WARNING "desktop-file-validate or appstreamcli missing: the install tests are left out")
    endif()
endif()
