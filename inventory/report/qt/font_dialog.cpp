/*
 * A font chooser edits a form font: it offers only faces whose names and characters fit
 * Windows-1252, and sizes from a short list of points. The installed families are described first
 * and then filtered by listed_faces, which needs only those descriptions and asks the font
 * database nothing. The constructor fills the controls from the given font and remembers its face
 * as raw bytes together with its row. From then on chosen() turns the controls back into a form
 * font, and each change redraws the sample from that same result.
 */
#include "report/qt/font_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRawFont>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "report/qt/printing.h"

namespace belvane::report {

// The sign is dropped and half a screen's dots are added so that the division rounds to the
// nearest point: -13 gives (936 + 48) / 96 = 10. Results outside the list are clamped, so a height
// of 0 gives 6 and -20, which is 15 points, gives 10.
int form_font_points(int height) {
    int pixels = std::abs(height);
    int points = (pixels * 72 + SCREEN_DPI / 2) / SCREEN_DPI;
    return std::clamp(points, FONT_SMALLEST_POINTS, FONT_LARGEST_POINTS);
}

// The 36 is half of 72 and rounds to the nearest pixel: 10 points give (960 + 36) / 72 = 13, so
// -13. Each size from 6 to 10 comes back unchanged through form_font_points.
int form_font_height(int points) { return -((points * SCREEN_DPI + 36) / 72); }

QString plain_family(const QString& family) {
    // Matches one bracketed part at the very end with the blanks around it, so "Courier [Adobe]"
    // becomes "Courier". A name made of brackets alone becomes empty, which listed_faces skips.
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*$"));
    QString plain = family;
    plain.remove(foundry);
    return plain;
}

QStringList listed_faces(const std::vector<FaceDescription>& faces) {
    QStringList listed;
    for (const FaceDescription& face : faces) {
        const QString name = plain_family(face.family);
        if (name.isEmpty() || !face.scalable || face.symbol || !face.covers_windows1252) continue;
        // A family that resolves to another one is an alias and is left out: "Arial" drawn with
        // "Liberation Sans" fails here. Foundry and letter case do not count as a difference.
        if (plain_family(face.resolves_to).compare(name, Qt::CaseInsensitive) != 0) continue;
        // The header keeps the name in Windows-1252, in 31 bytes.
        std::string bytes;
        if (!to_windows1252(name, bytes) || bytes.size() >= FACE_NAME_SIZE) continue;
        // Families of two foundries shrink to the same plain name; the first one met is kept, with
        // its spelling.
        if (!listed.contains(name, Qt::CaseInsensitive)) listed << name;
    }
    listed.sort(Qt::CaseInsensitive);
    return listed;
}

namespace {

// Every character Windows-1252 holds, from the blank on.
QString windows1252_characters() {
    std::string bytes;
    // The counter is an int because a byte could not pass 0xFF to end the loop. The control
    // character 0x7F is left out.
    for (int b = 0x20; b <= 0xFF; ++b)
        if (b != 0x7F) bytes += static_cast<char>(b);
    QString text = from_windows1252(bytes);
    // Bytes without a character decode to this placeholder, and a face should not be turned down
    // for lacking it.
    text.remove(QChar(UNDEFINED_BYTE_SHOWN));
    return text;
}

}  // namespace

std::vector<FaceDescription> installed_faces() {
    static const QString characters = windows1252_characters();
    std::vector<FaceDescription> faces;
    for (const QString& family : QFontDatabase::families()) {
        FaceDescription face;
        face.family = family;
        const QFont font(family);
        // A QFont is only a request; QFontInfo tells which family really answers it, and this is
        // what exposes aliases.
        face.resolves_to = QFontInfo(font).family();
        face.scalable = QFontDatabase::isSmoothlyScalable(family);
        face.symbol = QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
        const QRawFont raw = QRawFont::fromFont(font);
        // Testing one QChar at a time is enough, as no character of Windows-1252 needs a surrogate
        // pair. An invalid raw font counts as covering nothing.
        face.covers_windows1252 = raw.isValid() && std::all_of(characters.begin(), characters.end(),
                                                               [&raw](QChar c) { return raw.supportsCharacter(c); });
        faces.push_back(face);
    }
    return faces;
}

QString standing_in_for(const QString& face) { return plain_family(QFontInfo(QFont(face)).family()); }

FontDialog::FontDialog(const FormFont& font, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Font"));
    face_ = new QComboBox(this);
    face_->setEditable(false);
    face_->addItems(listed_faces(installed_faces()));
    original_face_ = std::string(font.face_name());
    const QString face = from_windows1252(font.face_name());
    // MatchFixedString ignores case, so a file's "arial" finds a listed "Arial"; -1 means the face
    // is not listed.
    original_index_ = face_->findText(face, Qt::MatchFixedString);
    stand_in_ = new QLabel(this);
    stand_in_->setWordWrap(true);
    QSizePolicy keep = stand_in_->sizePolicy();
    // The hidden note keeps its room, so the form does not jump when another face is picked.
    keep.setRetainSizeWhenHidden(true);
    stand_in_->setSizePolicy(keep);
    if (original_index_ < 0) {
        // Not installed: the file keeps its face, shown here with the face
        // that stands in for it on this computer.
        face_->insertItem(0, face);
        original_index_ = 0;
        const QString stand_in = standing_in_for(face);
        // Three cases lead here: a blank name, a face that is installed but was filtered out of
        // the list, and a face that resolves to some other family.
        if (face.trimmed().isEmpty())
            stand_in_->setText(tr("The file names no face; %1 stands in.").arg(stand_in));
        else if (stand_in.compare(face, Qt::CaseInsensitive) == 0)
            stand_in_->setText(tr("%1 is not a text face for all Windows-1252 characters.").arg(face));
        else
            stand_in_->setText(tr("%1 is not installed; %2 stands in for it.").arg(face, stand_in));
    }
    face_->setCurrentIndex(original_index_);
    stand_in_->setVisible(!stand_in_->text().isEmpty());

    size_ = new QComboBox(this);
    for (int points = FONT_SMALLEST_POINTS; points <= FONT_LARGEST_POINTS; ++points)
        size_->addItem(QString::number(points), points);
    // The rows start at 6 points, so 10 points is row 4; the clamp in form_font_points keeps the
    // row within the list.
    size_->setCurrentIndex(form_font_points(font.height) - FONT_SMALLEST_POINTS);

    bold_ = new QCheckBox(tr("&Bold"), this);
    // A weight from 600 up counts as bold, but chosen() writes just 700 or 400.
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
    form->addRow(QString(), stand_in_);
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

    // The signals are connected after the controls are filled, so update_sample never runs on a
    // half-built dialog; the call at the end draws the first sample.
    connect(face_, &QComboBox::currentIndexChanged, this, [this](int at) {
        stand_in_->setVisible(at == original_index_ && !stand_in_->text().isEmpty());
        update_sample();
    });
    connect(size_, &QComboBox::currentIndexChanged, this, &FontDialog::update_sample);
    connect(bold_, &QCheckBox::toggled, this, &FontDialog::update_sample);
    connect(italic_, &QCheckBox::toggled, this, &FontDialog::update_sample);
    update_sample();
}

FormFont FontDialog::chosen() const {
    FormFont font;
    font.height = static_cast<std::int16_t>(form_font_height(size_->currentData().toInt()));
    font.weight = static_cast<std::int16_t>(bold_->isChecked() ? 700 : 400);
    font.italic = italic_->isChecked() ? 1 : 0;
    // The file's face is kept byte for byte unless another face is chosen;
    // every listed face has a name the header can hold.
    std::string face;
    // The row is tested first, so the name is converted only when another row is current. If that
    // conversion fails, the original bytes are used as well.
    if (face_->currentIndex() == original_index_ || !to_windows1252(chosen_family(), face)) face = original_face_;
    font.set_face_name(face);
    return font;
}

QString FontDialog::chosen_family() const { return face_->currentText(); }

// Going through chosen() makes the sample show what would be stored, including the rounded height.
void FontDialog::update_sample() {
    FormFont font = chosen();
    QFont shown(from_windows1252(font.face_name()));
    // The form height is negative and Qt wants a positive pixel size, so -13 becomes 13.
    shown.setPixelSize(-font.height);
    shown.setBold(bold_->isChecked());
    shown.setItalic(italic_->isChecked());
    sample_->setFont(shown);
}

}  // namespace belvane::report
