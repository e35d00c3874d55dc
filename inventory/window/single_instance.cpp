/*
 * Keeps the program to one running copy per key by means of a local socket. claim() first tries to
 * reach a listener: if one answers, it sends a short message and returns false, otherwise it
 * starts listening itself and returns true. Messages that arrive later are turned into
 * activation_requested, which needs a running event loop.
 */
#include "window/single_instance.h"

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

#include <unistd.h>

namespace belvane::window {

namespace {

constexpr int CONNECT_TIMEOUT_MS = 1000;
const QByteArray ACTIVATE = "activate\n";

}  // namespace

SingleInstance::SingleInstance(QString key, QObject* parent) : QObject(parent), key_(std::move(key)) {}

SingleInstance::~SingleInstance() = default;

// The socket lives in the user's private runtime directory when there is
// one, so no other user can reach or squat it.
QString SingleInstance::default_key() {
    // The user id keeps the names of different users apart when the bare name is used: id 1000
    // gives belvane-1000.
    const QString name = QStringLiteral("belvane-%1").arg(static_cast<unsigned long>(getuid()));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QDir(runtime).exists()) return runtime + QLatin1Char('/') + name;
    return name;
}

bool SingleInstance::claim() {
    {
        QLocalSocket socket;
        socket.connectToServer(key_);
        if (socket.waitForConnected(CONNECT_TIMEOUT_MS)) {
            socket.write(ACTIVATE);
            // write() may only queue the bytes, and the socket is destroyed at the end of this
            // block, so they are flushed first.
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
        // One signal can stand for several waiting connections, so the queue is drained.
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().startsWith(ACTIVATE.trimmed())) emit activation_requested();
                peer->disconnectFromServer();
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
    // A modal dialog blocks input to the window, so it is raised last to end up in front.
    if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog != window) {
        dialog->raise();
        dialog->activateWindow();
    }
}

}  // namespace belvane::window
