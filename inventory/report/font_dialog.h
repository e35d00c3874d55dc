// The form font dialog: a scalable font of 6 to 10 points, its weight and
// slant, shown on a sample.
#pragma once

#include <QDialog>

#include "window/core/form_definition.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;

namespace belvane::report {

inline constexpr int FONT_SMALLEST_POINTS = 6;
inline constexpr int FONT_LARGEST_POINTS = 10;
// Form font heights are in pixels of a 96-dot-per-inch screen.
inline constexpr int SCREEN_DPI = 96;

// Points of a form font height, kept within the sizes the dialog offers;
// a height of -13 is 10 points.
int form_font_points(int height);
// The form font height (negative: the characters' height) of a size in points.
int form_font_height(int points);

class FontDialog : public QDialog {
    Q_OBJECT
public:
    FontDialog(const FormFont& font, QWidget* parent);

    // The font chosen, with the face name cut to what the file keeps.
    FormFont chosen() const;

    QFontComboBox* face_box() const { return face_; }
    QComboBox* size_box() const { return size_; }
    QCheckBox* bold_box() const { return bold_; }
    QCheckBox* italic_box() const { return italic_; }

private:
    void update_sample();

    QFontComboBox* face_ = nullptr;
    std::string original_face_;   // the face the dialog opened with, as stored
    QComboBox* size_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QCheckBox* italic_ = nullptr;
    QLabel* sample_ = nullptr;
};

}  // namespace belvane::report
