/*
 * Lets the user pick face, size, bold and italic for a form font, starting from the font it is
 * given. The constructor turns the stored pixel height into points for the size list, and chosen()
 * turns the controls back into a FormFont. The sample is drawn from chosen() too, so it previews
 * the font the caller will get, including a face that fell back to the original.
 */
#include "report/font_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "report/printing.h"

namespace belvane::report {

// The sign of the height is dropped, and adding half the divisor rounds to the nearest point. The
// clamp matters to the constructor, which uses the result as a list position.
int form_font_points(int height)
{
    int pixels = std::abs(height);
    int points = (pixels * 72 + SCREEN_DPI / 2) / SCREEN_DPI;
    return std::clamp(points, FONT_SMALLEST_POINTS, FONT_LARGEST_POINTS);
}

// Negative by the Windows convention, where a negative height means the character height without
// internal leading. The 36 is half of 72 and rounds to the nearest pixel.
int form_font_height(int points)
{
    return -((points * SCREEN_DPI + 36) / 72);
}

FontDialog::FontDialog(const FormFont& font, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Font"));
    face_ = new QFontComboBox(this);
    // Scalable outline fonts of the Latin script only: the files are
    // single-byte Latin text, and sizes must scale to the printer.
    face_->setFontFilters(QFontComboBox::ScalableFonts);
    face_->setWritingSystem(QFontDatabase::Latin);
    face_->setEditable(false);
    // Kept as the file's own bytes, so chosen() can hand it back without a conversion.
    original_face_ = std::string(font.face_name());
    QString face = from_windows1252(font.face_name());
    // Matches the whole name without regard to case.
    int at = face_->findText(face, Qt::MatchFixedString);
    if (at < 0)
        face_->setCurrentFont(QFont(face));  // the nearest installed font
    else
        face_->setCurrentIndex(at);

    size_ = new QComboBox(this);
    for (int points = FONT_SMALLEST_POINTS; points <= FONT_LARGEST_POINTS; ++points)
        size_->addItem(QString::number(points), points);
    // Entries run upward one point at a time, so the position is the points minus the smallest
    // size.
    size_->setCurrentIndex(form_font_points(font.height) - FONT_SMALLEST_POINTS);

    bold_ = new QCheckBox(tr("&Bold"), this);
    // Weights from 600 up show as bold, but chosen() writes only 700 or 400, so a 600 comes back
    // as 700.
    bold_->setChecked(font.weight >= 600);
    italic_ = new QCheckBox(tr("&Italic"), this);
    italic_->setChecked(font.italic != 0);

    sample_ = new QLabel(tr("AaBbYyZz 0123456789"), this);
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumSize(260, 60);
    auto* sample_box = new QGroupBox(tr("Sample"), this);
    (new QVBoxLayout(sample_box))->addWidget(sample_);

    auto* form = new QFormLayout;
    form->addRow(tr("&Font:"), face_);
    form->addRow(tr("&Size:"), size_);
    form->addRow(QString(), bold_);
    form->addRow(QString(), italic_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(sample_box);
    layout->addWidget(buttons);

    // Connected only after the controls have their starting values, so filling them does not
    // trigger updates; the call below draws the first sample.
    connect(face_, &QFontComboBox::currentFontChanged, this, &FontDialog::update_sample);
    connect(size_, &QComboBox::currentIndexChanged, this, &FontDialog::update_sample);
    connect(bold_, &QCheckBox::toggled, this, &FontDialog::update_sample);
    connect(italic_, &QCheckBox::toggled, this, &FontDialog::update_sample);
    update_sample();
}

FormFont FontDialog::chosen() const
{
    FormFont font;
    font.height = static_cast<std::int16_t>(form_font_height(size_->currentData().toInt()));
    font.weight = static_cast<std::int16_t>(bold_->isChecked() ? 700 : 400);
    font.italic = italic_->isChecked() ? 1 : 0;
    // The header holds the face in the file's code page; a family that it
    // cannot spell keeps the face the file had.
    std::string face;
    // The converted name is used only when the conversion reports success.
    font.set_face_name(to_windows1252(face_->currentFont().family(), face) ? face : original_face_);
    return font;
}

void FontDialog::update_sample()
{
    FormFont font = chosen();
    QFont shown(from_windows1252(font.face_name()));
    // The stored height is negative and Qt wants a positive pixel size.
    shown.setPixelSize(-font.height);
    shown.setBold(bold_->isChecked());
    shown.setItalic(italic_->isChecked());
    sample_->setFont(shown);
}

}  // namespace belvane::report
