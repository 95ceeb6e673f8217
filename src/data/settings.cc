/*
 * Settings reads and writes keyed values through its IniFile member, turning the text it stores to
 * and from numbers and logical values. Each read returns the caller's default when IniFile has no
 * value or when the value is not a settings number. Each write and removal hands IniFile's own
 * success straight back to the caller. parseSettingsNumber is the one number parser, shared by
 * readBool and readInt.
 */
#include "data/settings.h"

#include "data/program_folder.h"

namespace data {

bool parseSettingsNumber(const QString& text, int* value) {
  QString t = text.trimmed();
  bool negative = false;
  // The sign is taken before the 0x prefix, so "-0x10" gives -16; a lone "+" or "-" leaves nothing
  // and fails below.
  if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
    negative = t.front() == QLatin1Char('-');
    t.remove(0, 1);
  }
  int base = 10;
  if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    t.remove(0, 2);
  }
  // toLongLong would take a sign or blanks here too; after the prefix only
  // digits are a number.
  if (t.isEmpty()) return false;
  for (QChar c : t) {
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const bool hex = (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                     (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    if (!digit && !(base == 16 && hex)) return false;
  }
  bool ok = false;
  const qulonglong magnitude = t.toULongLong(&ok, base);
  if (!ok) return false;
  // Hexadecimal numbers name bit patterns: 0xFFFFFFFF is -1.
  qlonglong v;
  // Up to eight hex digits are read as a 32-bit pattern, so 0x80000000 is INT_MIN. Decimal
  // magnitudes stop at 2147483648, which only the minus sign below can bring into range.
  if (base == 16 && magnitude <= 0xFFFFFFFFull)
    v = static_cast<qint32>(static_cast<quint32>(magnitude));
  else if (magnitude <= 0x80000000ull)
    v = static_cast<qlonglong>(magnitude);
  else
    return false;
  if (negative) v = -v;
  // "-0x80000000" is negated to 2147483648 and fails here; decimal "-2147483648" becomes INT_MIN.
  if (v < INT_MIN || v > INT_MAX) return false;
  *value = static_cast<int>(v);
  return true;
}

Settings Settings::program() {
  return Settings(settingsFilePath());
}

QString Settings::readString(const QString& section, const QString& key,
                             const QString& defaultValue) const {
  QString value;
  return ini_.read(section, key, &value) ? value : defaultValue;
}

bool Settings::readBool(const QString& section, const QString& key, bool defaultValue) const {
  QString text;
  int n = 0;
  // Any number but zero is true, so "0x0" and "-0" are false and "yes" gives the default.
  if (!ini_.read(section, key, &text) || !parseSettingsNumber(text, &n)) return defaultValue;
  return n != 0;
}

int Settings::readInt(const QString& section, const QString& key, int defaultValue) const {
  QString text;
  int n = 0;
  if (!ini_.read(section, key, &text) || !parseSettingsNumber(text, &n)) return defaultValue;
  return n;
}

bool Settings::hasKey(const QString& section, const QString& key) const {
  QString value;
  return ini_.read(section, key, &value);
}

bool Settings::writeString(const QString& section, const QString& key, const QString& value) {
  return ini_.write(section, key, value);
}

bool Settings::writeBool(const QString& section, const QString& key, bool value) {
  return ini_.write(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Settings::writeInt(const QString& section, const QString& key, int value) {
  return ini_.write(section, key, QString::number(value));
}

bool Settings::writeValues(const QString& section, const QList<KeyValue>& values) {
  return ini_.write(section, values);
}

bool Settings::removeKey(const QString& section, const QString& key) {
  return ini_.removeKey(section, key);
}

bool Settings::removeSection(const QString& section) {
  return ini_.removeSection(section);
}

}  // namespace data
