/*
 * Checks and resolves the names of the sysdata layout files. A name is accepted only in its exact
 * BIN form. An accepted name is matched to an existing file regardless of letter case. New names
 * are found by counting up from 1, past every entry already in the folder.
 */
#include "data/layout_names.h"

#include <QDir>
#include <QSet>
#include <QStringList>

namespace data {

namespace {

constexpr int kDigits = 5;
constexpr int kLastNumber = 99999;

bool isKind(QChar c) {
  QChar k = c.toUpper();
  return k == u'L' || k == u'E' || k == u'R';
}

QString withoutTrailingBlanks(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == u' ') --n;
  return s.left(n);
}

}  // namespace

bool isLayoutFileName(const QString& name) {
  QString s = withoutTrailingBlanks(name);
  // After trimming, the name must be exactly 3 + 5 + 2 = 10 characters, as in "BIN00042.L". A
  // slash or ".." can never pass, because each position must be a fixed letter, a digit, the dot
  // or a kind letter.
  if (s.size() != 3 + kDigits + 2) return false;
  if (s.left(3).compare("BIN", Qt::CaseInsensitive) != 0) return false;
  for (int i = 3; i < 3 + kDigits; ++i)
    if (s[i] < u'0' || s[i] > u'9') return false;
  return s[3 + kDigits] == u'.' && isKind(s[3 + kDigits + 1]);
}

QString layoutFilePath(const QString& sysdataFolder, const QString& name) {
  if (!isLayoutFileName(name)) return QString();
  QString wanted = withoutTrailingBlanks(name);
  QDir dir(sysdataFolder);
  const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  // The exact spelling first, so that of two files differing only in case
  // the one named is used.
  if (files.contains(wanted)) return dir.filePath(wanted);
  for (const QString& file : files)
    if (file.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(file);
  // With no match, this is the path of the trimmed name, which need not exist yet.
  return dir.filePath(wanted);
}

QString nextLayoutFileName(const QString& sysdataFolder, QChar kind) {
  if (!isKind(kind)) return QString();
  QSet<QString> taken;
  // Every entry, directories included, is uppercased, so any spelling of a name counts as taken.
  for (const QString& file :
       QDir(sysdataFolder)
           .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    taken.insert(file.toUpper());
  QString ext = QString(".") + kind.toUpper();
  for (int n = 1; n <= kLastNumber; ++n) {
    // For example, n = 42 and kind 'l' give "BIN00042.L", already upper case like the entries in
    // taken.
    QString name = "BIN" + QString::number(n).rightJustified(kDigits, u'0') + ext;
    if (!taken.contains(name)) return name;
  }
  return QString();
}

}  // namespace data
