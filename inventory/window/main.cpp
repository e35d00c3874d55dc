// belvane: the household inventory.
#include <QApplication>
#include <QSessionManager>

#include "store/file_system.h"
#include "store/memory.h"
#include "report/report_commands.h"
#include "window/icons.h"
#include "window/main_window.h"
#include "window/message_box.h"
#include "window/report_wiring.h"
#include "window/select_wiring.h"
#include "window/single_instance.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Belvane"));
    QApplication::setWindowIcon(belvane::window::application_icon());

    belvane::window::SingleInstance instance;
    // When the claim fails, this start ends with status 0 before any window or service is made.
    if (!instance.claim()) return 0;

    belvane::PosixFileSystem files;
    belvane::HeapMemory memory;
    belvane::window::MessageBoxSink messages;
    belvane::window::QtFileDialogs dialogs;

    belvane::report::about_command(nullptr);

    // The window needs the message and dialog objects to be built, and they need the window as
    // owner, so the owners are set afterwards. Declared last, the window is also destroyed before
    // the objects it was given.
    belvane::window::MainWindow window({files, messages, memory}, dialogs);
    messages.set_owner(&window);
    dialogs.set_owner(&window);
    belvane::window::install_report_commands(window);
    belvane::window::install_select_commands(window);
    // With the window as context object, the connection ends when the window is destroyed.
    QObject::connect(&instance, &belvane::window::SingleInstance::activation_requested, &window,
                     [&window] { belvane::window::bring_to_front(&window); });

    // Logging out with unsaved changes runs the close sequence and keeps
    // the desktop from ending the session under the open question.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager& manager) {
                         // Questions may be shown only if the session manager allows them;
                         // refuse_session_end is told which case holds. The permission is given
                         // back with release() before a refusal cancels the logout.
                         const bool may_ask = manager.allowsInteraction();
                         const bool refuse = window.refuse_session_end(may_ask);
                         if (may_ask) manager.release();
                         if (refuse) manager.cancel();
                     });

    window.show();
    window.move(0, 0);
    return app.exec();
}
