// The help document: one opener every help request of the window and its
// dialogs goes through, so that a test can put its own in its place.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

#include "store/file_operations.h"

namespace belvane::window {

class HelpDocument : public QObject {
    Q_OBJECT
public:
    // Tells the user through `messages` when the document does not open.
    HelpDocument(MessageSink& messages, QObject* parent);

    // Help opens a URL in the desktop's browser; tests look at it instead.
    // The opener answers false when it could not even try.
    void set_url_opener(std::function<bool(const QUrl&)> opener) { open_url_ = std::move(opener); }
    // The document at `anchor`: beside the program in the build tree, in the
    // data directory when installed.
    QUrl url(const QString& anchor = QStringLiteral("contents")) const;
    // Opens the help document at `url`, or says where it is when no
    // browser opens it.
    void open(const QUrl& url);
    // Opens the document at a dialog's context number (the contents for 0).
    void show_context(int context);
    // The desktop's own opener of documents.
    bool open_in_browser(const QUrl& url);

private:
    void not_opened(const QUrl& url);

    MessageSink& messages_;
    std::function<bool(const QUrl&)> open_url_;
};

}  // namespace belvane::window
