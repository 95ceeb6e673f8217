/*
 * Builds tag identifiers from a moment in time, written in base 36. RunTagId reads and writes the
 * run's identifier under [Misc] GlobalTagId through Settings, and reports a failed write to the
 * user through Ui.
 */
#include "data/tag_id.h"

#include "data/clock.h"
#include "data/settings.h"
#include "platform/ui.h"

namespace data {

QString base36(qint64 n) {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  QString out;
  if (n <= 0) return out;
  // Six digits, from 36^5 down, leading zeros dropped.
  qint64 power = 36LL * 36 * 36 * 36 * 36;
  for (int i = 0; i < 6; ++i, power /= 36) {
    const qint64 d = n / power;
    n %= power;
    if (d == 0 && out.isEmpty()) continue;
    // A first digit above 35, which only happens for n at or above 36^6, is written as Z.
    out += QLatin1Char(digits[d < 36 ? d : 35]);
  }
  return out;
}

QString newTagId(const QDateTime& when) {
  const QDate d = when.date();
  const QTime t = when.time();
  const qint64 stamp = qint64(d.month()) * 100000000 + qint64(d.day()) * 1000000 +
                       qint64(t.hour()) * 10000 + qint64(t.minute()) * 100 + t.second();
  // The year part is blank for 1995 and earlier, because base36 gives "" for 0 and below.
  return base36(d.year() - 1995) + base36(stamp);
}

QString newTagId() {
  return newTagId(Clock::now());
}

QString RunTagId::load(Settings& settings) {
  // After a failed write the run keeps its own identifier instead of reading the file again.
  if (!unsaved_) id_ = settings.readString(QStringLiteral("Misc"), QStringLiteral("GlobalTagId"));
  if (id_.isEmpty()) id_ = newTagId();
  store(settings);
  return id_;
}

void RunTagId::save(Settings& settings, const QString& id) {
  id_ = id;
  store(settings);
}

void RunTagId::store(Settings& settings) {
  unsaved_ = !settings.writeString(QStringLiteral("Misc"), QStringLiteral("GlobalTagId"), id_);
  // The user is told only once per run, however many writes fail.
  if (!unsaved_ || reported_) return;
  reported_ = true;
  ui_.infoBox(settings.lastError() +
              "\r\nRecords you tag stay tagged only until you close Quillpost.");
}

}  // namespace data
