# Layers the build enforces.
#
# add_layer(<target> <folder> [USES <folder>...])
#
# Makes <target> the layer of <folder>, a folder of the program whose root
# is LAYER_ROOT (set by the program's CMakeLists.txt, say inventory/; its
# includes are written from there), over the layers of the folders it USES.
# The target links their targets, and its include root of ours is a folder
# of the build tree, layers/<target>/, holding a link to each header of
# <folder> and of every layer below it, each in its place. So
# `#include "store/data_file.h"` works as written, and an include of a
# folder the layer may not use (a layer above it, a qt/ folder it does not
# build on) finds no file and fails to build. The links go to the headers
# of a folder, never to the folder, so a folder's subfolders are no part
# of it: store/qt/ is let in only where store/qt is used.
#
# A second target of a folder (an executable beside its library) uses the
# folder's layer: add_layer(belvane window/qt USES window/qt).
function(add_layer target folder)
    cmake_parse_arguments(L "" "" "USES" ${ARGN})
    if(NOT IS_DIRECTORY "${LAYER_ROOT}/${folder}")
        message(FATAL_ERROR "add_layer(${target}): no folder ${LAYER_ROOT}/${folder}")
    endif()
    set(admitted ${folder})
    foreach(used IN LISTS L_USES)
        get_property(used_target GLOBAL PROPERTY "layer_target:${LAYER_ROOT}/${used}")
        if(NOT used_target)
            message(FATAL_ERROR "add_layer(${target}): ${used} is no layer yet; add the layers below first")
        endif()
        get_property(below GLOBAL PROPERTY "layer_admits:${LAYER_ROOT}/${used}")
        list(APPEND admitted ${below})
        target_link_libraries(${target} PUBLIC ${used_target})
    endforeach()
    list(REMOVE_DUPLICATES admitted)
    get_property(known GLOBAL PROPERTY "layer_target:${LAYER_ROOT}/${folder}")
    if(NOT known)
        set_property(GLOBAL PROPERTY "layer_target:${LAYER_ROOT}/${folder}" ${target})
        set_property(GLOBAL PROPERTY "layer_admits:${LAYER_ROOT}/${folder}" ${admitted})
    endif()
    set_property(TARGET ${target} PROPERTY LAYER_ROOT ${LAYER_ROOT})
    set_property(TARGET ${target} PROPERTY LAYER_FOLDER ${folder})
    set_property(GLOBAL APPEND PROPERTY layer_targets ${target})

    # The links, made again where a header came or went: the globs are
    # checked at each build.
    set(root ${CMAKE_BINARY_DIR}/layers/${target})
    set(wanted)
    foreach(allowed IN LISTS admitted)
        file(GLOB headers CONFIGURE_DEPENDS "${LAYER_ROOT}/${allowed}/*.h")
        foreach(header IN LISTS headers)
            get_filename_component(name ${header} NAME)
            set(link ${root}/${allowed}/${name})
            list(APPEND wanted ${link})
            if(NOT IS_SYMLINK ${link})
                file(MAKE_DIRECTORY ${root}/${allowed})
                file(CREATE_LINK ${header} ${link} SYMBOLIC)
            endif()
        endforeach()
    endforeach()
    file(GLOB_RECURSE present LIST_DIRECTORIES false ${root}/*)
    foreach(link IN LISTS present)
        if(NOT link IN_LIST wanted)
            file(REMOVE ${link})
        endif()
    endforeach()
    target_include_directories(${target} PRIVATE ${root})

    # Each header of the folder compiled on its own within the layer, so a
    # wrong include in a header that no source of the layer includes (one
    # used only from above) fails here too, as does a header that does not
    # include what it needs.
    if(NOT known)
        set(checks)
        file(GLOB headers CONFIGURE_DEPENDS "${LAYER_ROOT}/${folder}/*.h")
        foreach(header IN LISTS headers)
            get_filename_component(name ${header} NAME_WE)
            set(check ${CMAKE_BINARY_DIR}/layers/${target}-headers/${name}.cpp)
            file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${folder}/${name}.h\"\n")
            list(APPEND checks ${check})
        endforeach()
        if(checks)
            add_library(${target}_headers OBJECT ${checks})
            our_warnings(${target}_headers)
            set_target_properties(${target}_headers PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
            target_include_directories(${target}_headers PRIVATE ${root})
            target_link_libraries(${target}_headers PRIVATE ${target})
        endif()
    endif()
endfunction()

# check_layer_links(EXCEPT <folder regex> FORBID <link regex>): fails the
# configure when a layer of LAYER_ROOT whose folder does not match EXCEPT
# links, directly or through the layers below it, a library that matches
# FORBID; say, a window-free layer of the inventory that links Qt. Called
# once the program's layers are all added.
function(check_layer_links)
    cmake_parse_arguments(C "" "EXCEPT;FORBID" "" ${ARGN})
    get_property(targets GLOBAL PROPERTY layer_targets)
    foreach(target IN LISTS targets)
        get_target_property(root ${target} LAYER_ROOT)
        get_target_property(folder ${target} LAYER_FOLDER)
        if(NOT root STREQUAL LAYER_ROOT OR folder MATCHES "${C_EXCEPT}")
            continue()
        endif()
        set(pending ${target})
        set(seen)
        while(pending)
            list(POP_FRONT pending current)
            if(current IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${current})
            if(current MATCHES "${C_FORBID}")
                message(FATAL_ERROR "${target} (${folder}) may not link ${current}")
            endif()
            if(TARGET ${current})
                get_target_property(links ${current} LINK_LIBRARIES)
                get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
                foreach(link IN LISTS links interface)
                    if(link AND NOT link MATCHES "-NOTFOUND$")
                        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
                        list(APPEND pending ${link})
                    endif()
                endforeach()
            endif()
        endwhile()
    endforeach()
endfunction()
