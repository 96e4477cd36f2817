#include "app/SingleInstance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include "platform/PrivateTempFolder.h"

namespace rollavox {
namespace {

const QString kLockName = QStringLiteral("rollavox.lock");
const QString kSocketName = QStringLiteral("rollavox.socket");
// A copy that connects and then says nothing is dropped after this long.
constexpr int kReadTimeoutMs = 2000;
// The running copy may be between taking the lock and listening.
constexpr int kHandOverTimeoutMs = 3000;
constexpr int kRetryMs = 50;
// One byte more than a message may have, so that a longer one shows itself.
constexpr qint64 kReadLimit = static_cast<qint64>(kMaxInstanceMessage) + 1;

// The folder's mode already keeps other users out; the peer's user id is checked as well, so a
// folder opened up later cannot let another user's request in.
bool FromThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                        &size) == 0 &&
           peer.uid == ::geteuid();
}

}  // namespace

bool SingleInstance::Acquire() {
    // A lock at a known name in a shared folder could be planted by another user to keep the
    // program from starting; without a private folder the check is skipped instead.
    const auto folder = PrivateTempFolder();
    if (!folder) {
        return true;
    }
    socketPath_ = QDir(*folder).filePath(kSocketName);
    lock_ = std::make_unique<QLockFile>(QDir(*folder).filePath(kLockName));
    // Stale only when its process is gone, however long the first copy has been running.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        return false;
    }
    Listen();
    return true;
}

void SingleInstance::Listen() {
    // Holding the lock, any socket there is a dead copy's.
    QLocalServer::removeServer(socketPath_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    // Without the socket the program runs as before; later copies only end.
    server_.listen(socketPath_);
}

void SingleInstance::Accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!FromThisUser(*socket)) {
            socket->abort();
            continue;
        }
        socket->setReadBufferSize(kReadLimit);
        QTimer::singleShot(kReadTimeoutMs, socket, &QLocalSocket::abort);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine() && socket->bytesAvailable() < kReadLimit) {
                return;  // more to come
            }
            const QByteArray message = socket->read(kReadLimit);
            socket->abort();
            if (const auto request = ParseInstanceRequest(message.toStdString())) {
                emit requested(*request);
            }
        });
    }
}

bool SingleInstance::HandOver(const InstanceRequest& request) const {
    if (socketPath_.isEmpty()) {
        return false;
    }
    const QByteArray message = QByteArray::fromStdString(FormatInstanceRequest(request));
    if (message.size() > static_cast<qsizetype>(kMaxInstanceMessage)) {
        return false;
    }
    QLocalSocket socket;
    const QDeadlineTimer deadline(kHandOverTimeoutMs);
    for (;;) {
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            break;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(kRetryMs);
    }
    socket.write(message);
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
        return false;
    }
    // The running copy closes the connection once it has read the message.
    socket.waitForDisconnected(static_cast<int>(deadline.remainingTime()));
    return true;
}

}  // namespace rollavox
