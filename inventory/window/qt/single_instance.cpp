#include "window/qt/single_instance.h"

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

#include <unistd.h>

#include <memory>

namespace belvane::window {

namespace {

constexpr int CONNECT_TIMEOUT_MS = 1000;
const QByteArray ACTIVATE = "activate\n";
// Followed by the file's absolute path, UTF-8, and a line end.
const QByteArray OPEN = "open ";
// Far more than a path can be: a peer that sends more is not listened to.
constexpr qsizetype MAX_REQUEST = 64 * 1024;

}  // namespace

SingleInstance::SingleInstance(QString key, QObject* parent) : QObject(parent), key_(std::move(key)) {}

SingleInstance::~SingleInstance() = default;

// The socket lives in the user's private runtime directory when there is
// one, so no other user can reach or squat it.
QString SingleInstance::default_key() {
    const QString name = QStringLiteral("belvane-%1").arg(static_cast<unsigned long>(getuid()));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QDir(runtime).exists()) return runtime + QLatin1Char('/') + name;
    return name;
}

bool SingleInstance::claim(const QString& file) {
    {
        QLocalSocket socket;
        socket.connectToServer(key_);
        if (socket.waitForConnected(CONNECT_TIMEOUT_MS)) {
            socket.write(ACTIVATE);
            if (!file.isEmpty()) socket.write(OPEN + file.toUtf8() + '\n');
            socket.waitForBytesWritten(CONNECT_TIMEOUT_MS);
            socket.disconnectFromServer();
            return false;
        }
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(key_)) {
        // Nobody answered, so the socket is left from a program that ended.
        QLocalServer::removeServer(key_);
        server_->listen(key_);
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            // The request is complete when the sender hangs up.
            auto request = std::make_shared<QByteArray>();
            connect(peer, &QLocalSocket::readyRead, this, [peer, request] {
                request->append(peer->readAll());
                if (request->size() > MAX_REQUEST) {
                    request->clear();
                    peer->abort();
                }
            });
            connect(peer, &QLocalSocket::disconnected, this, [this, peer, request] {
                request->append(peer->readAll());
                if (!request->startsWith(ACTIVATE)) return;
                emit activation_requested();
                const QByteArray rest = request->mid(ACTIVATE.size());
                if (rest.startsWith(OPEN) && rest.endsWith('\n')) {
                    const QString asked_file = QString::fromUtf8(rest.mid(OPEN.size()).chopped(1));
                    if (!asked_file.isEmpty() && !asked_file.contains(QLatin1Char('\n')))
                        emit open_requested(asked_file);
                }
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    return true;
}

void bring_to_front(QWidget* window) {
    if (!window) return;
    if (window->isMinimized()) window->showNormal();
    window->raise();
    window->activateWindow();
    if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog != window) {
        dialog->raise();
        dialog->activateWindow();
    }
}

}  // namespace belvane::window
