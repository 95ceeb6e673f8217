// Only one copy of the program runs: a second start asks the first to bring
// its window forward and ends.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace app {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // key names the instance (one per user and program folder).
  explicit SingleInstance(const QString& key, QObject* parent = nullptr);
  // True when another copy answered; it has been asked to raise its window.
  bool otherRunning();
  // Starts listening for later starts; false when that failed (the program
  // then simply runs without the guard).
  bool listen();

 signals:
  void raiseRequested();

 private:
  QString key_;
  QLocalServer* server_ = nullptr;
};

// A key for the current user and program folder.
QString instanceKey(const QString& programFolder);

}  // namespace app
