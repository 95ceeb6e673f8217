/*
 * Keeps one serial counter per mailer ID for a run, reading each ID's stored next serial from the
 * settings file the first time that ID is asked for. next() reports the serial the next piece
 * would get without using it up, take() moves past it once the piece is printed, and commit()
 * writes every advanced counter in one settings write. begin() must come first; it drops all
 * counters, so serials not yet committed are forgotten.
 */
#include "layout/mailer_serials.h"

#include "data/settings.h"
#include "layout/imb_barcode.h"

namespace layout {
namespace {

// A stored serial: decimal digits only. Anything else (a value edited by
// hand) is refused rather than read as 0, which would hand out serials
// that earlier mailings used.
bool parseSerial(const QString& text, qint64* out) {
  const QString t = text.trimmed();
  // Ten digits at most keeps the value within qint64 (9999999999 fits) and stops an overflow from
  // wrapping to a small, already-used serial.
  if (t.isEmpty() || t.size() > 10) return false;
  qint64 v = 0;
  for (QChar c : t) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    v = v * 10 + (c.unicode() - '0');
  }
  *out = v;
  return true;
}

}  // namespace

void MailerSerials::begin(const QString& settingsPath) {
  path_ = settingsPath;
  counters_.clear();
}

MailerSerials::Counter& MailerSerials::counter(const QString& mailerId) {
  auto it = counters_.find(mailerId);
  if (it != counters_.end()) return *it;
  Counter c;
  if (!path_.isEmpty()) {
    const data::Settings settings(path_);
    const QString section = QString::fromLatin1(kMailerSerialsSection);
    // A missing key starts the ID at 0; a present but unreadable value is cached as a problem, so
    // every later next() for that ID fails the same way.
    if (settings.hasKey(section, mailerId)) {
      const QString stored = settings.readString(section, mailerId);
      if (!parseSerial(stored, &c.first)) {
        c.problem = QStringLiteral(
                        "The settings file holds no serial number for mailer ID %1 (\"%2\"). "
                        "The run was stopped and nothing was printed.")
                        .arg(mailerId, stored);
      }
    }
  }
  c.next = c.first;
  return *counters_.insert(mailerId, c);
}

bool MailerSerials::next(const QString& mailerId, qint64* serial, QString* problem) {
  const Counter& c = counter(mailerId);
  if (!c.problem.isEmpty()) {
    if (problem) *problem = c.problem;
    return false;
  }
  // Serials run from 0 to limit - 1, so with a limit of 1000 the last serial handed out is 999.
  const qint64 limit = ImbCode::serialLimit(mailerId);
  if (c.next >= limit) {
    if (problem) {
      *problem = QStringLiteral(
                     "Mailer ID %1 has used up its serial numbers (the last is %2). The run was "
                     "stopped and nothing was printed; print with another mailer ID.")
                     .arg(mailerId, QString::number(limit - 1));
    }
    return false;
  }
  *serial = c.next;
  return true;
}

void MailerSerials::take(const QString& mailerId) {
  // An ID never asked for is read from the file first, then advanced.
  ++counter(mailerId).next;
}

qint64 MailerSerials::taken(const QString& mailerId) const {
  const auto it = counters_.find(mailerId);
  return it == counters_.end() ? 0 : it->next - it->first;
}

bool MailerSerials::anyTaken() const {
  for (const Counter& c : counters_) {
    if (c.next != c.first) return true;
  }
  return false;
}

bool MailerSerials::commit(QString* error) {
  QList<data::Settings::KeyValue> values;
  for (auto it = counters_.begin(); it != counters_.end(); ++it) {
    if (it->next != it->first) values.append({it.key(), QString::number(it->next)});
  }
  // With nothing advanced, or no settings path, this succeeds without touching the file.
  if (values.isEmpty() || path_.isEmpty()) return true;
  data::Settings settings(path_);
  if (!settings.writeValues(QString::fromLatin1(kMailerSerialsSection), values)) {
    if (error) {
      *error = QStringLiteral(
                   "The next serial numbers of the Intelligent Mail barcodes could not be "
                   "stored in the settings file: %1")
                   .arg(settings.lastError());
    }
    return false;
  }
  // What is stored is where the next run starts.
  for (Counter& c : counters_) c.first = c.next;
  return true;
}

qint64 MailerSerials::storedNext(const QString& settingsPath, const QString& mailerId) {
  const data::Settings settings(settingsPath);
  qint64 v = 0;
  // An unreadable or missing value leaves v at 0.
  parseSerial(settings.readString(QString::fromLatin1(kMailerSerialsSection), mailerId), &v);
  return v;
}

}  // namespace layout
