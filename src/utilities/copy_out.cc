#include "utilities/copy_out.h"

#include <QFile>
#include <QFileInfo>
#include <memory>

#include "data/file_identity.h"
#include "utilities/csv_format.h"
#include "utilities/progress_pacer.h"
#include "xbase/env.h"
#include "xbase/table.h"

namespace utilities {

namespace {

// A field's stored bytes without the blanks that pad it to its width.
QByteArray storedValue(std::string_view record, const xbase::FieldDef& f) {
  if (f.offset + f.length > record.size()) return QByteArray();
  size_t n = f.length;
  const char* p = record.data() + f.offset;
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
  return QByteArray(p, qsizetype(n));
}

}  // namespace

const QStringList& textCopyFields() {
  static const QStringList fields = {"PREFIX", "FNAME",   "MIDDLE",  "LNAME",  "TITLE",
                                     "ORG",    "STREET",  "STREET2", "CITY",   "STATE",
                                     "ZIP",    "COUNTRY", "PHONE",   "PHONE2", "EMAIL",
                                     "FAX",    "DATE",    "USER1",   "USER2",  "CODES"};
  return fields;
}

namespace {

std::string localName(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

// The files a DBF copy to path writes over: its DBF, memo and index under
// every letter case in which they exist (names are looked up without regard
// to case, so "backup.dbf" is "BACKUP.DBF" with its "BACKUP.FPT"). A text
// copy writes the one file it names.
QStringList filesReplaced(CopyKind kind, const QString& path) {
  QStringList files;
  if (kind == CopyKind::kText) {
    if (QFileInfo::exists(path)) files << path;
    return files;
  }
  for (const std::string& f : xbase::tableFilesPresent(xbase::Env::posix(), localName(path)))
    files << QFile::decodeName(f.c_str());
  return files;
}

}  // namespace

QString CopyOut::checkTarget(CopyKind kind, const QString& chosen) {
  if (chosen.isEmpty()) return kNoTarget;
  QString path = chosen;
  // A name typed without an extension takes the kind's, as the save dialog
  // offers it.
  if (QFileInfo(path).suffix().isEmpty()) path += kind == CopyKind::kDbf ? ".DBF" : ".TXT";
  if (kind == CopyKind::kDbf && QFileInfo(path).suffix().compare("DBF", Qt::CaseInsensitive) != 0) {
    ui_.infoBox("Must have a .DBF extension");
    return kNoTarget;
  }
  // The open file, and the memo and index files that belong to it: a copy
  // written over any of them would destroy what it copies.
  const QStringList replaced = filesReplaced(kind, path);
  const QStringList written = QStringList(replaced) << path;
  xbase::Table* open = engine_.cursor()->table();
  if (open) {
    for (const std::string& own : {open->path(), open->memoPath(), open->indexName(1)}) {
      if (own.empty()) continue;
      const QString ownName = QFile::decodeName(own.c_str());
      for (const QString& file : written) {
        if (data::sameFile(file, ownName)) {
          ui_.infoBox("Cannot copy a file to itself!");
          return kNoTarget;
        }
      }
    }
  }
  if (!refuseInUse(kind, path)) return kNoTarget;
  // The file the question names is the one there: with the name asked for
  // when it is, else the first of the files that would be replaced.
  const QString existing = replaced.contains(path) || replaced.isEmpty() ? path : replaced.first();
  if (!replaced.isEmpty() &&
      !ui_.noYesBox(existing + " already exists." + "\r\n" + "Do you want to overwrite it?",
                    "Warning!"))
    return kNoTarget;
  return path;
}

bool CopyOut::refuseInUse(CopyKind kind, const QString& path) {
  if (kind != CopyKind::kDbf) return true;
  if (xbase::refuseIfInUse(xbase::Env::posix(), localName(path)).code() != xbase::Code::kInUse)
    return true;
  ui_.infoBox("Cannot copy to " + path + ": file in use by another program or user");
  return false;
}

CopyOut::Outcome CopyOut::copy(CopyKind kind, const QString& path, const Step& step) {
  return kind == CopyKind::kDbf ? copyToDbf(path, step) : copyToText(path, step);
}

CopyOut::Outcome CopyOut::fail(Outcome out) {
  out.failed = true;
  ui_.infoBox("There was an error copying");
  return out;
}

CopyOut::Outcome CopyOut::copyToDbf(const QString& path, const Step& step) {
  Outcome out;
  xbase::Table* source = engine_.cursor()->table();
  if (!source) return fail(out);
  // Nothing is touched while another cursor holds the target.
  if (!refuseInUse(CopyKind::kDbf, path)) {
    out.failed = true;
    return out;
  }
  // The files of the name, under any letter case, make way for the new
  // table: an index left from an earlier copy would describe records that
  // are no longer there, and a table or memo spelt otherwise would stand
  // beside the copy as a second file of the same name.
  for (const QString& old : filesReplaced(CopyKind::kDbf, path)) {
    if (!QFile::remove(old)) return fail(out);
  }
  if (!engine_.copyStructure(path)) return fail(out);
  std::unique_ptr<xbase::Table> target;
  if (!xbase::Table::open(QFile::encodeName(path).toStdString(), {}, &target)) return fail(out);

  struct Copy {
    int from, to;
    bool memo;
  };
  std::vector<Copy> copies;
  // The same fields as a text line (ISDEL and TAG stay empty), and the memo.
  QStringList names = textCopyFields();
  names << "MEMO";
  for (const QString& name : names) {
    const int from = source->fieldIndex(name.toStdString());
    const int to = target->fieldIndex(name.toStdString());
    if (from >= 0 && to >= 0) copies.push_back({from, to, source->fields()[size_t(from)].isMemo()});
  }

  const uint32_t total = source->queryRecCount();
  xbase::Status s = source->goTop();
  std::string value;
  while (s && !source->eof()) {
    s = target->append();
    for (size_t i = 0; s && i < copies.size(); ++i) {
      const Copy& c = copies[i];
      if (c.memo) {
        s = source->getMemo(c.from, &value);
        if (s && !value.empty()) s = target->setMemo(c.to, value);
      } else {
        s = source->getText(c.from, &value, true);
        if (s && !value.empty()) s = target->setText(c.to, value);
      }
    }
    if (s) s = target->post();
    if (!s) break;
    ++out.copied;
    const bool goOn = !step || step(out.copied, percentOf(out.copied, total));
    s = source->skip(1);
    if (!goOn) {
      out.cancelled = true;
      break;
    }
  }
  if (!s) {
    target->cancel();
    (void)target->close();
    return fail(out);
  }
  if (!target->close()) return fail(out);
  return out;
}

CopyOut::Outcome CopyOut::copyToText(const QString& path, const Step& step) {
  Outcome out;
  xbase::Table* source = engine_.cursor()->table();
  QFile file(path);
  if (!source || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail(out);
  std::vector<const xbase::FieldDef*> fields;
  for (const QString& name : textCopyFields()) {
    const int i = source->fieldIndex(name.toStdString());
    fields.push_back(i >= 0 ? &source->fields()[size_t(i)] : nullptr);
  }
  const uint32_t total = source->queryRecCount();
  xbase::Status s = source->goTop();
  QList<QByteArray> values;
  QByteArray line;
  while (s && !source->eof() && uint32_t(out.copied) < total) {
    // The values go out as the file stores them, in its code page.
    const std::string_view record = source->recordBytes();
    values.clear();
    for (const xbase::FieldDef* f : fields) values << (f ? storedValue(record, *f) : QByteArray());
    line = joinCsvLine(values);
    line += "\r\n";
    if (file.write(line) != line.size()) break;
    ++out.copied;
    const bool goOn = !step || step(out.copied, percentOf(out.copied, total));
    s = source->skip(1);
    if (!goOn) {
      out.cancelled = true;
      break;
    }
  }
  // A full disk shows only when the last bytes leave the buffer.
  const bool written = file.error() == QFileDevice::NoError && file.flush();
  file.close();
  if (!s || !written || file.error() != QFileDevice::NoError) return fail(out);
  return out;
}

}  // namespace utilities
