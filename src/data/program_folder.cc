/*
 * Works out where the program's files live and finds files there without regard to case.
 * programFolder picks the base folder from an environment variable, from a portable marker beside
 * the executable, or from the user's home, and creates it when missing. The other lookups join
 * names onto it through findFileNoCase. That function keeps the spelling of files that already
 * exist and the given spelling for new ones. Folder paths come back ending in a slash.
 */
#include "data/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace data {

namespace {

QString withSlash(QString path) {
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

QString envPath(const char* name) {
  const QString value = qEnvironmentVariable(name);
  // An unset or empty variable gives an empty string, which callers take as not set. A set value
  // is cleaned, e.g. "/opt/qp//" becomes "/opt/qp/".
  return value.isEmpty() ? QString() : withSlash(QDir::cleanPath(value));
}

}  // namespace

QString executableFolder() {
  QString folder;
  if (QCoreApplication::instance()) folder = QCoreApplication::applicationDirPath();
  // Before the application object exists (and in tools without one), the
  // kernel still knows where the executable lies.
  if (folder.isEmpty()) folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
  return withSlash(folder);
}

QString programFolder() {
  QString folder = envPath("QUILLPOST_HOME");
  if (folder.isEmpty()) {
    const QString exe = executableFolder();
    if (QFileInfo::exists(exe + QStringLiteral("portable")))
      folder = exe;
    else
      folder = withSlash(QDir::homePath()) + QStringLiteral(".local/share/quillpost/");
  }
  if (!QFileInfo(folder).isDir()) QDir().mkpath(folder);
  return folder;
}

QString settingsFilePath() {
  return findFileNoCase(programFolder(), QStringLiteral("QUILLP.ini"));
}

QString dataFolder() {
  return withSlash(findFileNoCase(programFolder(), QStringLiteral("DATA")));
}

QString sysdataFolder() {
  return withSlash(findFileNoCase(programFolder(), QStringLiteral("sysdata")));
}

QString mainDictionaryPath() {
  return findFileNoCase(programFolder(), QStringLiteral("quillp.dct"));
}

QString userDictionaryPath() {
  return findFileNoCase(programFolder(), QStringLiteral("quillpu.dct"));
}

QString shareFolder() {
  QString folder = envPath("QUILLPOST_SHARE");
  if (!folder.isEmpty()) return folder;
  const QString exe = executableFolder();
  const QString inTree = exe + QStringLiteral("share/quillpost/");
  if (QFileInfo(inTree).isDir()) return inTree;
  // cleanPath folds the "..", so an executable folder of "/usr/bin/" yields
  // "/usr/share/quillpost/".
  return withSlash(QDir::cleanPath(exe + QStringLiteral("../share/quillpost")));
}

QString findFileNoCase(const QString& folder, const QString& name) {
  QString path = withSlash(folder);
  const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  bool found = true;  // the folder so far exists
  for (int i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    QString actual = part;
    // Once one component is missing, the later ones skip the lookup, since their folder cannot be
    // listed, and keep the given spelling.
    if (found) {
      // The exact spelling is tried first; the folder is listed only when that fails.
      if (!QFileInfo::exists(path + part)) {
        found = false;
        // Sorted, so that of two spellings the same one wins every time.
        const QStringList entries = QDir(path).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& entry : entries) {
          if (entry.compare(part, Qt::CaseInsensitive) == 0) {
            actual = entry;
            found = true;
            break;
          }
        }
      }
    }
    path += actual;
    if (i + 1 < parts.size()) path += QLatin1Char('/');
  }
  // The split drops a trailing slash in name, and this puts it back, so "DATA/" still comes back
  // as a folder path.
  if (name.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

}  // namespace data
