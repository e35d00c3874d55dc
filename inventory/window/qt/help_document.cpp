#include "window/qt/help_document.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "resources/message_numbers.h"
#include "window/qt/launch.h"

namespace belvane::window {

HelpDocument::HelpDocument(MessageSink& messages, QObject* parent) : QObject(parent), messages_(messages) {
    open_url_ = [this](const QUrl& url) { return open_in_browser(url); };
}

QUrl HelpDocument::url(const QString& anchor) const {
    QUrl url = QUrl::fromLocalFile(help_document_path());
    url.setFragment(anchor);
    return url;
}

void HelpDocument::show_context(int context) {
    // The document's topics are anchored by their context numbers.
    open(url(context > 0 ? QString::number(context) : QStringLiteral("contents")));
}

void HelpDocument::open(const QUrl& url) {
    if (!QFileInfo(url.toLocalFile()).isFile() || !open_url_(url)) not_opened(url);
}

void HelpDocument::not_opened(const QUrl& url) {
    const std::string text =
        "   The help could not be shown: no browser on this computer would open it.  You can open "
        "the help document yourself:\n\n" +
        QDir::toNativeSeparators(url.toLocalFile()).toStdString();
    messages_.show(MSG_HELP_NOT_SHOWN, BoxStyle::information, program_name(), text);
}

// The desktop's opener (xdg-open) runs beside the program; when it cannot be
// started, or reports that no application opened the document, the user is
// told where the document is.
bool HelpDocument::open_in_browser(const QUrl& url) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return false;
    auto* process = new QProcess(this);
    process->setProgram(opener);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    // The browser it starts may outlive the opener: it must not write into
    // pipes that close with it.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, [this, process, url](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0) not_opened(url);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process, url](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        process->deleteLater();
        not_opened(url);
    });
    process->start();
    return true;
}

}  // namespace belvane::window
