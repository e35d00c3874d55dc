// belvane: the household inventory.
#include <csignal>
#include <cstdio>

#include <QApplication>
#include <QFileInfo>
#include <QSessionManager>
#include <QTimer>

#include "store/file_system.h"
#include "store/memory.h"
#include "report/qt/report_commands.h"
#include "window/qt/dialog_frames.h"
#include "window/qt/icons.h"
#include "window/qt/launch.h"
#include "window/qt/main_window.h"
#include "window/qt/message_box.h"
#include "window/qt/report_wiring.h"
#include "window/qt/select_wiring.h"
#include "window/qt/single_instance.h"

int main(int argc, char** argv) {
    // A write past a file-size limit then fails with EFBIG, which the store
    // reports as a full disk and takes back, instead of killing the program
    // with a torn record at the end of the file.
    std::signal(SIGXFSZ, SIG_IGN);
    // --help and --version answer before Qt looks for a display.
    QStringList raw_arguments;
    for (int i = 1; i < argc; ++i) raw_arguments << QString::fromLocal8Bit(argv[i]);
    const belvane::window::CommandLine early = belvane::window::parse_command_line(raw_arguments);
    if (early.help || early.version) {
        const QString text = early.help ? belvane::window::usage_text() : belvane::window::version_text();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    const belvane::window::CommandLine line = belvane::window::parse_command_line(app.arguments().mid(1));
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "belvane: %s\n%s", line.error.toLocal8Bit().constData(),
                     belvane::window::usage_text().toLocal8Bit().constData());
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("Belvane"));
    belvane::window::install_dialog_frames(app);
    QApplication::setWindowIcon(belvane::window::application_icon());

    // A file named here is opened by the program already running, if one is;
    // that one has a current directory of its own.
    const QString file = line.file.isEmpty() ? QString() : QFileInfo(line.file).absoluteFilePath();
    belvane::window::SingleInstance instance;
    if (!instance.claim(file)) return 0;

    belvane::PosixFileSystem files;
    belvane::HeapMemory memory;
    belvane::window::MessageBoxSink messages;
    belvane::window::QtFileDialogs file_dialogs;
    // A file named on the command line answers the first Open.
    belvane::window::PresetFileDialogs dialogs(file_dialogs);

    belvane::report::about_command(nullptr);

    belvane::window::MainWindow window({files, messages, memory}, dialogs);
    messages.set_owner(&window);
    file_dialogs.set_owner(&window);
    belvane::window::install_report_commands(window);
    belvane::window::install_select_commands(window);
    QObject::connect(&instance, &belvane::window::SingleInstance::activation_requested, &window,
                     [&window] { belvane::window::bring_to_front(&window); });
    QObject::connect(&instance, &belvane::window::SingleInstance::open_requested, &window,
                     [&window, &dialogs](const QString& path) {
                         belvane::window::open_named_file_when_free(window, dialogs, path);
                     });

    // Logging out with unsaved changes runs the close sequence and keeps
    // the desktop from ending the session under the open question.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager& manager) {
        const bool may_ask = manager.allowsInteraction();
        const bool refuse = window.refuse_session_end(may_ask);
        if (may_ask) manager.release();
        if (refuse) manager.cancel();
    });

    window.restore_placement();
    window.show();
    if (!line.file.isEmpty())
        QTimer::singleShot(0, &window,
                           [&window, &dialogs, file] { belvane::window::open_named_file(window, dialogs, file); });
    return app.exec();
}
