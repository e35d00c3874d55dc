// The form font dialog: a scalable text face that holds every character of
// Windows-1252, of 6 to 10 points, its weight and slant, shown on a sample.
// A file's face that is not installed stays the file's face; the dialog
// says which installed face stands in for it.
#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

#include "store/form_definition.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace belvane::report {

// A face of the font database as the dialog judges it.
struct FaceDescription {
    QString family;       // as the database names it, perhaps with "[foundry]"
    QString resolves_to;  // the family a font of that name really uses
    bool scalable = true;
    bool symbol = false;              // a symbol or picture font
    bool covers_windows1252 = false;  // has a glyph for each character of Windows-1252
};

// A family name without the "[foundry]" the database adds when two
// foundries make a family of the same name.
QString plain_family(const QString& family);

// The faces the dialog lists: scalable text faces that hold every
// character of Windows-1252 and whose names the file's header can hold,
// no symbol fonts, no aliases (a name that resolves to another family);
// each once, without its foundry, sorted.
QStringList listed_faces(const std::vector<FaceDescription>& faces);

// The installed families, described.
std::vector<FaceDescription> installed_faces();

// The installed family that shows text set in `face`: the face itself when
// installed, else the substitute the font configuration gives (Liberation
// Sans for Arial, which has its metrics).
QString standing_in_for(const QString& face);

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

    // The listed faces; the file's face heads them when it is not installed.
    QComboBox* face_box() const { return face_; }
    // Names the face standing in for the file's face; hidden while another
    // face is chosen or the file's face is installed.
    QLabel* stand_in_note() const { return stand_in_; }
    QComboBox* size_box() const { return size_; }
    QCheckBox* bold_box() const { return bold_; }
    QCheckBox* italic_box() const { return italic_; }

private:
    void update_sample();
    QString chosen_family() const;

    QComboBox* face_ = nullptr;
    std::string original_face_;  // the face the dialog opened with, as stored
    int original_index_ = -1;    // its row in face_
    QLabel* stand_in_ = nullptr;
    QComboBox* size_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QCheckBox* italic_ = nullptr;
    QLabel* sample_ = nullptr;
};

}  // namespace belvane::report
