// MailerSerials: the serial numbers Intelligent Mail barcodes take, one
// counter per mailer ID, kept in the settings file so that two mailings
// never give two pieces the same tracking code.
//
// A run reads the stored next serial when a mailer ID is first asked for,
// hands out serials piece by piece in memory, and stores the next free one
// only when the run printed its pieces (commit): a preview, or a run that
// was cancelled or failed, uses up none.
#pragma once

#include <QMap>
#include <QString>

namespace layout {

// The settings file's section of the counters: one key per mailer ID, its
// value the serial the next piece gets.
inline constexpr char kMailerSerialsSection[] = "IntelligentMailSerials";

class MailerSerials {
 public:
  // Starts a run on the settings file at settingsPath (empty: nothing is
  // stored, and every mailer ID starts at 0); nothing is taken yet.
  void begin(const QString& settingsPath);

  // The serial the next piece of mailerId gets; false with *problem (the
  // words the run stops with) when the mailer ID has none left, or its
  // stored value is no serial number.
  bool next(const QString& mailerId, qint64* serial, QString* problem);
  // The piece that got next()'s serial was printed: the next one gets the
  // serial after it.
  void take(const QString& mailerId);
  // Serials taken in this run.
  qint64 taken(const QString& mailerId) const;
  bool anyTaken() const;

  // Stores the next serial of every mailer ID that pieces took, in one
  // rewrite of the settings file; false with *error when it cannot be
  // written (nothing is then stored).
  bool commit(QString* error);

  // The stored next serial of a mailer ID in a settings file; 0 when none.
  static qint64 storedNext(const QString& settingsPath, const QString& mailerId);

 private:
  struct Counter {
    qint64 first = 0;  // the serial the run started at
    qint64 next = 0;
    QString problem;  // the stored value is unusable
  };
  Counter& counter(const QString& mailerId);

  QString path_;
  QMap<QString, Counter> counters_;
};

}  // namespace layout
