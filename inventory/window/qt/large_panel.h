// The main window's large panel, which holds the record form.
#pragma once

#include <QWidget>

namespace belvane::window {

// The large panel: sunken, dark gray, with the start-up text while no file
// is open.
class LargePanel : public QWidget {
    Q_OBJECT
public:
    LargePanel(QWidget* parent, double scale);
    void set_startup_text_shown(bool shown) {
        startup_text_ = shown;
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    double scale_;
    bool startup_text_ = true;
};

}  // namespace belvane::window
