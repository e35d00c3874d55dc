/*
 * Turns the program's arguments into a CommandLine and sends a named data file through the
 * ordinary Open command. open_named_file stores the path in PresetFileDialogs and runs CMD_OPEN;
 * when Open asks for a file, the stored answer is handed over once, and later questions go on to
 * the wrapped dialogs. The PresetFileDialogs passed in must be the one the window's session was
 * built with, or the stored path is not taken. The usage and version texts and the search for the
 * help document stand apart from this path.
 */
#include "window/qt/launch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QDir>
#include <QFileInfo>

#include "store/data_file.h"
#include "store/messages.h"
#include "window/commands.h"
#include "window/qt/main_window.h"

// The build sets these from the install layout.
#ifndef BELVANE_VERSION
#define BELVANE_VERSION "unknown"
#endif
#ifndef BELVANE_HELP_DIR_FROM_BIN
#define BELVANE_HELP_DIR_FROM_BIN "../share/belvane"
#endif
#ifndef BELVANE_HELP_DIR
#define BELVANE_HELP_DIR ""
#endif

namespace belvane::window {

namespace {

const QString HELP_DOCUMENT = QStringLiteral("belvane-help.html");

}  // namespace

// Parsing stops at the first error but keeps what was read before it, so "a.bvn b.bvn" returns
// both the file "a.bvn" and an error. Callers must test error before using file.
CommandLine parse_command_line(const QStringList& arguments) {
    CommandLine line;
    bool options_ended = false;
    for (const QString& a : arguments) {
        if (!options_ended && a == QLatin1String("--")) {
            // From here on a leading dash is part of a name: "-- -x.bvn" gives the file "-x.bvn",
            // and a second "--" is a file name too.
            options_ended = true;
        } else if (!options_ended && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            line.help = true;
        } else if (!options_ended && a == QLatin1String("--version")) {
            line.version = true;
        } else if (!options_ended && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            // A lone "-" has size 1, so it does not come here and is taken as a file name.
            line.error = QStringLiteral("unknown option %1").arg(a);
            return line;
        } else if (!line.file.isEmpty()) {
            line.error = QStringLiteral("only one data file can be opened");
            return line;
        } else if (a.isEmpty()) {
            line.error = QStringLiteral("an empty file name");
            return line;
        } else {
            line.file = a;
        }
    }
    return line;
}

QString usage_text() {
    return QStringLiteral(
        "Usage: belvane [FILE.BVN]\n"
        "\n"
        "Belvane keeps a household inventory, one .BVN data file per inventory.\n"
        "FILE.BVN is opened at start as File > Open would open it.\n"
        "Only one belvane runs per user: starting it again brings the running one\n"
        "to the front.\n"
        "\n"
        "Options:\n"
        "  --help      show this text\n"
        "  --version   show the version\n");
}

QString version_text() { return QStringLiteral("belvane " BELVANE_VERSION "\n"); }

std::optional<ChosenFile> PresetFileDialogs::choose_file_to_open(std::string_view description, std::string_view pattern,
                                                                 std::string_view extension) {
    if (preset_) {
        // Moving out of an optional leaves it engaged, so the reset below is what makes the answer
        // serve once. Without it has_preset() would stay true and open_named_file would conclude
        // that Open had not asked.
        std::optional<ChosenFile> chosen = std::move(preset_);
        preset_.reset();
        return chosen;
    }
    return next_.choose_file_to_open(description, pattern, extension);
}

std::optional<ChosenFile> PresetFileDialogs::choose_file_to_save(std::string_view description, std::string_view pattern,
                                                                 std::string_view extension) {
    return next_.choose_file_to_save(description, pattern, extension);
}

bool open_named_file(MainWindow& window, PresetFileDialogs& dialogs, const QString& path) {
    const QFileInfo info(path);
    // The open dialog only offers files that exist; a named one may not,
    // and "not a true data file" would mislead.
    if (!info.isFile()) {
        show_message_with(window.session().services.messages, MSG_LOAD_FILE, BoxStyle::error,
                          QDir::toNativeSeparators(path).toStdString());
        return false;
    }
    dialogs.preset_open({info.absoluteFilePath().toStdString(), info.fileName().toStdString()});
    window.run_command(CMD_OPEN);
    // When the close question of an open file was cancelled, Open never
    // asked for a file: the name must not answer a later Open.
    const bool asked = !dialogs.has_preset();
    // Must follow the has_preset() test, which would otherwise report that the file was asked for
    // every time.
    dialogs.clear_preset();
    // Compares with the same absolute path that was preset, so another file still open from before
    // does not count as success.
    return asked && window.form_exists() && window.session().file.path == info.absoluteFilePath().toStdString();
}

void open_named_file_when_free(MainWindow& window, PresetFileDialogs& dialogs, const QString& path) {
    constexpr int RETRY_MS = 250;
    if (QApplication::activeModalWidget()) {
        // The window is the timer's context, so a waiting retry is dropped when the window is
        // destroyed. The path is captured by value, but dialogs by reference, so dialogs must
        // outlive the window.
        QTimer::singleShot(RETRY_MS, &window,
                           [&window, &dialogs, path] { open_named_file_when_free(window, dialogs, path); });
        return;
    }
    open_named_file(window, dialogs, path);
}

QString help_document_path() {
    const QString program_dir = QCoreApplication::applicationDirPath();
    // With the program in /opt/b/bin and the default relative directory, the second candidate lies
    // in /opt/b/share/belvane. cleanPath drops the trailing slash, so one is added again before
    // the name.
    QStringList candidates{program_dir + QLatin1Char('/') + HELP_DOCUMENT,
                           QDir::cleanPath(program_dir + QStringLiteral("/" BELVANE_HELP_DIR_FROM_BIN "/")) +
                               QLatin1Char('/') + HELP_DOCUMENT};
    if (*BELVANE_HELP_DIR) candidates << QStringLiteral(BELVANE_HELP_DIR "/") + HELP_DOCUMENT;
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile()) return candidate;
    return candidates.front();
}

}  // namespace belvane::window
