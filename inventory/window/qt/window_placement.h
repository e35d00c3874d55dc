// Where the main window comes back: its size at the first start, and the
// place and size of the last run, kept in the user's settings.
#pragma once

#include <QSize>

class QMainWindow;

namespace belvane::window {

class WindowPlacement {
public:
    explicit WindowPlacement(QMainWindow& window) : window_(window) {}

    // The window's size at the first start: the layout's own size.
    QSize first_size() const;
    // The place and size of the last run, from the user's settings.
    void restore() const;
    void save() const;

private:
    QMainWindow& window_;
};

}  // namespace belvane::window
