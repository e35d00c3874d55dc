// The About box: the program's picture, name and version, and two texts of
// its makers (the warranty and the makers' information) shown in its place.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

class QLabel;
class QPushButton;
class QTextEdit;

namespace belvane::report {

// Text resources shown by the About box.
inline constexpr int TEXT_WARRANTY = 100;
inline constexpr int TEXT_MAKERS = 101;
inline constexpr int BITMAP_ABOUT = 101;

// A text resource by number; empty when there is none.
QString text_resource(int number);
// Bitmap 101, 200 by 60 pixels; null when it cannot be loaded.
QPixmap about_bitmap();

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent);

    QPushButton* ok_button() const { return ok_; }
    QPushButton* warranty_button() const { return warranty_; }
    QPushButton* makers_button() const { return makers_; }
    QPushButton* about_button() const { return about_; }
    QPushButton* revision_button() const { return revision_button_; }
    QLabel* title_text() const { return title_; }          // 106
    QLabel* revision_text() const { return revision_; }    // 107
    QLabel* maker_line(int i) const { return lines_[i]; }  // 108, 109, 110
    QTextEdit* text_box() const { return text_box_; }      // 111
    bool revision_shown() const { return revision_on_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void show_text(int number);
    void show_about();
    void toggle_revision();

    QPixmap bitmap_;
    QString warranty_text_;
    QString makers_text_;
    bool revision_on_ = false;
    QPushButton* ok_ = nullptr;
    QPushButton* warranty_ = nullptr;
    QPushButton* makers_ = nullptr;
    QPushButton* about_ = nullptr;
    QPushButton* revision_button_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* revision_ = nullptr;
    QLabel* lines_[3] = {};
    QTextEdit* text_box_ = nullptr;
    QWidget* texts_ = nullptr;  // 106 to 109
};

// Shows the About box modally over `owner`.
void show_about_box(QWidget* owner);

}  // namespace belvane::report
