/*
 * Keeps one running copy per key. A new start probes the local socket named by the key and, when a
 * copy answers, sends it a "raise" line. Otherwise that start listens on the name itself and turns
 * each incoming "raise" message into raiseRequested.
 */
#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace app {

QString instanceKey(const QString& programFolder) {
  QByteArray hash = QCryptographicHash::hash(programFolder.toUtf8(), QCryptographicHash::Sha1);
  // Example: user "ann" and a folder whose SHA-1 hex begins "0123456789abcd…" give
  // "quillpost-ann-0123456789ab". Each user and program folder therefore gets its own socket name.
  return "quillpost-" + qEnvironmentVariable("USER", "user") + "-" + hash.toHex().left(12);
}

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), key_(key) {}

bool SingleInstance::otherRunning() {
  QLocalSocket socket;
  socket.connectToServer(key_);
  // No answer within 500 ms counts as no other copy, including a leftover socket with nobody
  // behind it.
  if (!socket.waitForConnected(500)) return false;
  socket.write("raise\n");
  socket.waitForBytesWritten(500);
  socket.disconnectFromServer();
  return true;
}

bool SingleInstance::listen() {
  server_ = new QLocalServer(this);
  // UserAccessOption limits connections to the current user.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(key_)) {
    // A copy that crashed leaves its socket behind; nobody answered on it.
    QLocalServer::removeServer(key_);
    if (!server_->listen(key_)) return false;
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
      connect(s, &QLocalSocket::readyRead, this, [this, s] {
        if (s->readAll().startsWith("raise")) emit raiseRequested();
        s->deleteLater();
      });
    }
  });
  return true;
}

}  // namespace app
