# Turns each resource file into a constexpr string_view in one generated
# header, so the texts are data files here and compile-time constants in C++.
# Called as: cmake -DOUT=header -DNAMES="a|b" -DFILES="fa|fb" -P embed.cmake
set(text "// Generated from inventory/resources by embed.cmake; edit the sources.\n#pragma once\n#include <string_view>\n\nnamespace belvane::resources::embedded {\n")
string(REPLACE "|" ";" NAMES "${NAMES}")
string(REPLACE "|" ";" FILES "${FILES}")
list(LENGTH NAMES count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    list(GET NAMES ${i} name)
    list(GET FILES ${i} path)
    file(READ ${path} hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    # 32 bytes a line, every byte as an escape so no text is re-read as C++.
    string(REGEX REPLACE "(................................................................)" "\\1\n"
           lines "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${lines}")
    string(REPLACE "\n" "\"\n    \"" escaped "${escaped}")
    string(APPEND text "inline constexpr std::string_view ${name}{\n    \"${escaped}\",\n    ${size}};\n\n")
endforeach()
string(APPEND text "}  // namespace belvane::resources::embedded\n")
file(WRITE ${OUT}.tmp "${text}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
