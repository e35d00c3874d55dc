// The record form's panels.
#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

namespace belvane::window {

// A panel with the two-pixel bevel of the main window's panels; it may
// write a caption at its top left.
class BevelPanel : public QFrame {
    Q_OBJECT
public:
    BevelPanel(QWidget* parent, bool sunken, QColor background, double scale);
    void set_caption(const QString& caption) {
        caption_ = caption;
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool sunken_;
    QColor background_;
    double scale_;
    QString caption_;
};

}  // namespace belvane::window
