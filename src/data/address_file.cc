/*
 * Builds, opens and checks address tables through a RecordCursor and the Apollo engine, reporting
 * failures through the Ui. Creation defines the stored fields, writes the table, reopens it on the
 * cursor to build all tags in one pass, then closes it. Opening goes through openTableFile, and
 * checkValidIndex decides whether an open file's index is usable. Free helpers propose and
 * validate new file names.
 */
#include "data/address_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "data/address_fields.h"
#include "data/program_folder.h"

namespace data {
void configureAddressCursor(RecordCursor& cursor, const QString* globalTagId) {
  cursor.setPersistentFields(
      addressPersistentFields(), [globalTagId](const QString& name, const FieldReader& read) {
        // The lambda keeps the pointer, not a copy, so Tagged always compares against the current
        // id. A null pointer makes it compare against an empty QString.
        return addressCalculatedField(name, read, globalTagId ? *globalTagId : QString());
      });
}

void setNameAndAddressFieldsVisible(RecordCursor& cursor, bool visible) {
  for (const char* f : {"FullName", "FullNameWithPrefix", "CityStateZip"}) {
    cursor.setVisible(f, visible);
  }
}

bool AddressFiles::createAddressFile(const QString& path, RecordCursor& cursor, Apollo& engine,
                                     const FieldWidths& widths) {
  QFileInfo info(path);
  // Rejects an empty path, a folder, or a path whose parent folder is missing before the engine is
  // touched.
  if (path.isEmpty() || info.isDir() || !info.absoluteDir().exists()) {
    ui_.infoBox("Create failed");
    return false;
  }
  const QList<StoredField>& fields = addressStoredFields();
  engine.createNew(path, int(fields.size()));
  for (const StoredField& f : fields) {
    int width = f.defaultWidth;
    // Names absent from widths fall back to the default width.
    if (f.widthFromSettings) width = widths.value(QString::fromLatin1(f.name), f.defaultWidth);
    engine.createField(QString::fromLatin1(f.name), f.type, width, 0);
  }
  // The table must be open on the cursor here, because buildAddressTags refuses a closed cursor.
  if (!engine.createExec() || !openTableFile(path, cursor)) {
    ui_.infoBox("File creation failed");
    return false;
  }
  // On a tag failure the user sees buildAddressTags' message and then "File creation failed". The
  // table file written above stays on disk.
  if (!buildAddressTags(cursor, engine)) {
    cursor.close();
    ui_.infoBox("File creation failed");
    return false;
  }
  cursor.close();
  return true;
}

bool AddressFiles::buildAddressTags(RecordCursor& cursor, Apollo& engine) {
  // Every tag is built in the same pass over the records, into a new file
  // that takes the old one's place (whatever tags it held) once it is whole.
  bool ok = cursor.isOpen();
  if (ok) {
    // The result of closeIndexes is not checked; only createIndex decides ok.
    engine.closeIndexes();
    QList<QPair<QString, QString>> tags;
    for (const TagDef& tag : addressTags())
      tags.append({QString::fromLatin1(tag.name), QString::fromLatin1(tag.expression)});
    ok = engine.createIndex(tags);
  }
  if (!ok) {
    ui_.infoBox("Unable to create index files");
    return false;
  }
  return true;
}

bool AddressFiles::openTableFile(const QString& path, RecordCursor& cursor, bool exclusive) {
  // Any previous table is closed first, so a failed open leaves the cursor closed.
  cursor.close();
  QFileInfo info(path);
  if (!info.isFile()) {
    ui_.infoBox("File " + path + " not found");
    return false;
  }
  // The cursor receives the folder with a trailing slash and the bare file name separately.
  return cursor.open(info.absolutePath() + "/", info.fileName(), exclusive).isOk();
}

bool AddressFiles::openQpwFile(const QString& path, RecordCursor& cursor, Apollo& engine,
                               bool* indexValid) {
  if (openTableFile(path, cursor)) {
    if (indexValid) *indexValid = checkValidIndex(engine);
    return true;
  }
  if (!QFileInfo(path).isFile()) return false;  // openTableFile said it was not found
  ui_.infoBox("Unable to open " + path +
              "\r\n\r\n * May not be a Quillpost file.\r\n * May be in use by another program or "
              "user");
  return false;
}

bool checkValidIndex(const Apollo& engine) {
  if (!engine.cursor()->isOpen() || !engine.indexTrusted()) return false;
  for (const QString& tag : addressTagCheckOrder())
    if (engine.tagArea(tag) == 0) return false;
  return true;
}

QString proposeNewFileName(const QString& folder) {
  QDir dir(folder);
  QStringList existing = dir.entryList(QDir::Files);
  for (QString& name : existing) name = name.toUpper();
  // Names are compared upper-cased, so "add0003.dbf" also rules out ADD0003. The number is
  // zero-padded to four digits, so 12 becomes ADD0012.
  for (int n = 1; n <= 9999; ++n) {
    QString name = QString("ADD%1").arg(n, 4, 10, QChar('0'));
    if (!existing.contains(name + ".DBF")) return name;
  }
  return "ADD0001";
}

bool validNewFileName(const QString& name) {
  // Example: "_A1" passes, while "1ABC" and the nine-character "ABCDEFGHI" fail.
  static const QRegularExpression re("^[A-Za-z_][A-Za-z0-9_]{0,7}$");
  return re.match(name).hasMatch();
}

}  // namespace data
