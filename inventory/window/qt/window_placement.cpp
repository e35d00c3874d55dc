#include "window/qt/window_placement.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>

namespace belvane::window {

namespace {

// Where the window's place and size are kept between runs: belvane.conf in
// the user's configuration folder ($XDG_CONFIG_HOME/belvane).
QSettings user_settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("belvane"),
                     QStringLiteral("belvane"));
}

// The file holds one key of a few hundred bytes, and QSettings reads it
// whole as soon as it is made. One that is no regular file (a FIFO would
// hold the window for ever, /dev/zero would be read without end) or is far
// larger than that is left alone: the window takes its first place and size
// and keeps no new one.
bool user_settings_usable() {
    constexpr qint64 MOST_BYTES = 64 * 1024;
    const QFileInfo file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/belvane/belvane.conf"));
    return !file.exists() || (file.isFile() && file.size() <= MOST_BYTES);
}
const QString GEOMETRY_KEY = QStringLiteral("window/geometry");

}  // namespace

QSize WindowPlacement::first_size() const {
    const QSize client = window_.centralWidget()->minimumSize();
    return {client.width(), client.height() + window_.menuBar()->sizeHint().height()};
}

void WindowPlacement::restore() const {
    // The window manager places the window the first time; after that it
    // comes back where the user left it, maximised if it was.
    const QByteArray saved = user_settings_usable() ? user_settings().value(GEOMETRY_KEY).toByteArray() : QByteArray();
    if (saved.isEmpty() || !window_.restoreGeometry(saved)) window_.resize(first_size());
}

void WindowPlacement::save() const {
    if (!user_settings_usable()) return;
    QSettings settings = user_settings();
    settings.setValue(GEOMETRY_KEY, window_.saveGeometry());
    settings.sync();
}

}  // namespace belvane::window
