// What the record form is built and drawn from: its fields and its font.
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace belvane::window {

// One field as the form shows it: the kind letter (upper case) and, for a
// pick list, its choices (stored text) in the order the file gives them.
struct FieldSetup {
    char kind = 'E';
    std::vector<std::string> choices;
};

struct FormFontSetup {
    int height = -13;  // negative: character height in pixels
    int weight = 700;
    bool italic = false;
    QString face = QStringLiteral("Arial");
};

}  // namespace belvane::window
