// placeMainDictionary: see spelling_dictionary.h.
#include "data/spelling_dictionary.h"

#include <QFile>
#include <QFileInfo>

#include "data/program_folder.h"

namespace data {

QStringList mainDictionarySources(const QString& shareFolder) {
  return {shareFolder + QStringLiteral("quillp.aff"),
          QStringLiteral("/usr/share/hunspell/en_US.aff")};
}

bool placeMainDictionary(const QString& programFolder, const QStringList& sources) {
  const QString aff = findFileNoCase(programFolder, QStringLiteral("quillp.aff"));
  const QString dct = findFileNoCase(programFolder, QStringLiteral("quillp.dct"));
  if (QFileInfo(aff).isFile() && QFileInfo(dct).isFile()) return true;
  for (const QString& source : sources) {
    const QFileInfo sourceAff(source);
    // Only the last extension is dropped: "/usr/share/hunspell/en_US.aff" gives ".../en_US", which
    // is tried with .dct and then with .dic.
    const QString base = sourceAff.path() + QLatin1Char('/') + sourceAff.completeBaseName();
    QString sourceDct = base + QStringLiteral(".dct");
    if (!QFileInfo(sourceDct).isFile()) sourceDct = base + QStringLiteral(".dic");
    // A source lacking either file is skipped, and the next source is tried.
    if (!sourceAff.isFile() || !QFileInfo(sourceDct).isFile()) continue;
    // Both files are written beside their final names first, so a failure
    // half way never leaves a pair that does not belong together.
    QFile::remove(aff + QStringLiteral(".new"));
    QFile::remove(dct + QStringLiteral(".new"));
    // If either copy fails, both .new files are removed, so the next source starts clean.
    if (!QFile::copy(source, aff + QStringLiteral(".new")) ||
        !QFile::copy(sourceDct, dct + QStringLiteral(".new"))) {
      QFile::remove(aff + QStringLiteral(".new"));
      QFile::remove(dct + QStringLiteral(".new"));
      continue;
    }
    // QFile::rename does not replace an existing file, so the old pair has to be removed first.
    QFile::remove(aff);
    QFile::remove(dct);
    if (QFile::rename(aff + QStringLiteral(".new"), aff) &&
        QFile::rename(dct + QStringLiteral(".new"), dct)) {
      return true;
    }
  }
  // Reached when no source worked; it reports whatever pair stands in the folder now.
  return QFileInfo(aff).isFile() && QFileInfo(dct).isFile();
}

}  // namespace data
