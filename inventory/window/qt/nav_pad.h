// The navigation pad of the main window's left column.
#pragma once

#include <QWidget>

namespace belvane::window {

class MainWindow;

// The navigation pad: previous above, next below.
class NavPad : public QWidget {
    Q_OBJECT
public:
    NavPad(MainWindow* window, QWidget* parent, double scale);
    int upper_icon() const { return upper_; }
    int lower_icon() const { return lower_; }
    void refresh(bool has_previous, bool has_next);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    MainWindow* window_;
    double scale_;
    int upper_;
    int lower_;
};

}  // namespace belvane::window
