// The main window's client area: the left column on a light gray ground and
// the large panel beside it, which takes the room the window gains.
#pragma once

#include <QWidget>

namespace belvane::window {

class ClientArea : public QWidget {
    Q_OBJECT
public:
    ClientArea(QWidget* parent, double scale);
    void set_large_panel(QWidget* panel) { panel_ = panel; }
    QSize sizeHint() const override { return minimumSize(); }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    double scale_;
    QWidget* panel_ = nullptr;
};

}  // namespace belvane::window
