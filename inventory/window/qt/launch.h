// How belvane is started: its command line (--help, --version, a .BVN file
// to open), the file named there opened as Open opens a chosen one, and
// where the help document is, beside the program or installed.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "store/file_operations.h"

namespace belvane::window {

class MainWindow;

struct CommandLine {
    bool help = false;
    bool version = false;
    QString file;   // the data file to open, "" for none
    QString error;  // why the command line is wrong, "" when it is right
};

// The arguments after the program's name (Qt's own options already taken
// out when they come from QApplication::arguments()).
CommandLine parse_command_line(const QStringList& arguments);

QString usage_text();
QString version_text();

// File dialogs that answer the next Open with a file named beforehand, then
// ask the user through `next` as usual.
class PresetFileDialogs final : public FileDialogs {
public:
    explicit PresetFileDialogs(FileDialogs& next) : next_(next) {}
    void preset_open(const ChosenFile& file) { preset_ = file; }
    bool has_preset() const { return preset_.has_value(); }
    void clear_preset() { preset_.reset(); }

    std::optional<ChosenFile> choose_file_to_open(std::string_view description, std::string_view pattern,
                                                  std::string_view extension) override;
    std::optional<ChosenFile> choose_file_to_save(std::string_view description, std::string_view pattern,
                                                  std::string_view extension) override;

private:
    FileDialogs& next_;
    std::optional<ChosenFile> preset_;
};

// Runs Open on `path` with every check and message of Open. A file that does
// not exist gets its own message and leaves the window as it was. True when
// the file is open.
bool open_named_file(MainWindow& window, PresetFileDialogs& dialogs, const QString& path);

// open_named_file once no dialog or question is open, so a file handed over
// by another start never opens under one the user is answering.
void open_named_file_when_free(MainWindow& window, PresetFileDialogs& dialogs, const QString& path);

// The help document: beside the program (the build tree), else in the
// installed data directory; the first of them when neither holds it.
QString help_document_path();

}  // namespace belvane::window
