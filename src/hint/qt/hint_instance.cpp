/*
 * Keeps one running copy per name. It first tries to connect to an existing socket: success means
 * another copy listens, so it sends the message and returns false. Otherwise it removes any stale
 * socket, listens, and calls onSecondStart whenever a peer's data starts with the message.
 */
#include "hint/qt/hint_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

QString SocketName(const QString& name) {
    const QString runtimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // With no runtime folder, the bare name is used.
    return runtimeDir.isEmpty() ? name : runtimeDir + "/" + name;
}

}  // namespace

bool ClaimHintInstance(const QString& name, std::function<void()> onSecondStart, QObject* owner) {
    const QString socketName = SocketName(name);
    // The newline ends the message; the server compares it without the newline.
    const QByteArray message = QByteArray(kHintInstanceMsg) + '\n';
    {
        QLocalSocket probe;
        probe.connectToServer(socketName);
        if (probe.waitForConnected(1000)) {
            probe.write(message);
            probe.waitForBytesWritten(1000);
            probe.disconnectFromServer();
            return false;
        }
    }
    // Nobody answers: a socket left by a copy that did not end cleanly is stale.
    QLocalServer::removeServer(socketName);
    auto* server = new QLocalServer(owner);
    // UserAccessOption restricts connections to the same user.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketName)) return true;  // runs without the rule rather than not at all
    QObject::connect(
        server, &QLocalServer::newConnection, server, [server, onSecondStart, message]() {
            // Every pending connection is drained, and each peer deletes itself once it
            // disconnects.
            while (QLocalSocket* peer = server->nextPendingConnection()) {
                QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
                QObject::connect(peer, &QLocalSocket::readyRead, peer,
                                 [peer, onSecondStart, message]() {
                                     const QByteArray received = peer->readAll();
                                     if (received.startsWith(message.left(message.size() - 1)) &&
                                         onSecondStart) {
                                         onSecondStart();
                                     }
                                 });
            }
        });
    return true;
}
