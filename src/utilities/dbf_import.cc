/*
 * Imports records from a DBF into the address file. openImportSource opens the source read-only,
 * and importTargets lists the address fields that may receive values. DbfPairing proposes and
 * records which source field feeds each target. importDbf and importOlder then copy the live
 * source records through importLoop. ImportDestination::begin runs before a loop and removes the
 * index file; finish runs after it to report counts and rebuild the tags with buildAddressTags.
 * Values longer than their field and dates that are no real day are counted in ImportOutcome.
 */
#include "utilities/dbf_import.h"

#include <QFile>
#include <climits>

#include "data/address_file.h"
#include "data/stored_date.h"
#include "utilities/ascii_import.h"
#include "utilities/progress_pacer.h"

namespace utilities {

namespace {

using xbase::FieldType;

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

bool isDate(const xbase::FieldDef& f) {
  return f.type == FieldType::kDate;
}
// What may feed the stored date: a date, or a text that holds one (each
// value is checked as it is imported, and one that is no date is counted).
bool fitsDate(const xbase::FieldDef& f) {
  return isDate(f) || f.type == FieldType::kCharacter;
}
bool isTextMemo(const xbase::FieldDef& f) {
  return f.type == FieldType::kMemo;
}
// Hidden bookkeeping columns of Visual FoxPro tables are no data.
bool isSystem(const xbase::FieldDef& f) {
  return (f.flags & 0x01) != 0 || f.type == FieldType::kNullFlags;
}
// The types that pair by name: text, logical, number and date.
bool pairsByName(const xbase::FieldDef& f) {
  switch (f.type) {
    case FieldType::kCharacter:
    case FieldType::kVarchar:
    case FieldType::kLogical:
    case FieldType::kNumeric:
    case FieldType::kFloat:
    case FieldType::kInteger:
    case FieldType::kCurrency:
    case FieldType::kDate:
      return true;
    case FieldType::kDouble:
      // A double field takes part only when isMemo says it is no memo.
      return !f.isMemo();
    default:
      return false;
  }
}

// A source value as the address file stores it.
xbase::Status sourceText(xbase::Table& source, int field, QString* out) {
  std::string text;
  // Memo fields are read through getMemo and all others through getText. *out is set even when the
  // status is a failure.
  xbase::Status s = isTextMemo(source.fields()[size_t(field)]) ? source.getMemo(field, &text)
                                                               : source.getText(field, &text, true);
  *out = qs(text);
  return s;
}

// Walks the source's live records, appending one destination record each
// through fill; a refused write cancels the half-made record and ends it.
ImportOutcome importLoop(xbase::Table& source, data::RecordCursor& destination,
                         const ImportStep& step,
                         const std::function<xbase::Status(ImportOutcome*)>& fill) {
  ImportOutcome out;
  // Deleted source records are skipped. Progress is recno against recordCount, so record 50 of 200
  // reports its percentOf, whatever number was skipped.
  source.setShowDeleted(false);
  const uint32_t total = source.recordCount();
  xbase::Status s = source.goTop();
  while (s && !source.eof()) {
    s = destination.append();
    if (s) s = fill(&out);
    if (s) s = destination.post();
    // A failure in append, fill or post cancels the half-built record. An encoding failure records
    // the source record number for finish's message.
    if (!s) {
      destination.cancel();
      if (s.code() == xbase::Code::kEncoding) out.unstorableRecord = source.recno();
      break;
    }
    ++out.imported;
    // A cancel returns before failed is set; the record just posted stays.
    if (step && !step(percentOf(source.recno(), total))) {
      out.cancelled = true;
      return out;
    }
    s = source.skip(1);
  }
  // The loop ends with s ok at the source's end, so failed is set only when a step of the loop
  // failed.
  out.failed = !s;
  return out;
}

}  // namespace

xbase::Status openImportSource(const QString& path, std::unique_ptr<xbase::Table>* out) {
  xbase::OpenOptions o;
  o.exclusive = false;
  o.readOnly = true;
  // If the plain open fails, a second try reads fields of an unknown code page as bytes.
  xbase::Status s = xbase::Table::open(QFile::encodeName(path).toStdString(), o, out);
  if (s) return s;
  o.unknownCodePageAsBytes = true;
  return xbase::Table::open(QFile::encodeName(path).toStdString(), o, out);
}

QList<ImportTarget> importTargets(const data::RecordCursor& destination) {
  QList<ImportTarget> out;
  for (const data::PersistentField& f : destination.fields()) {
    // Calculated fields are never targets. MEMO and DATE are taken by name whatever their kind or
    // visibility; any other field only when it is a visible text field.
    if (f.calculated) continue;
    ImportTarget t{f.name, f.label, ImportTarget::Kind::kText};
    if (f.name.compare("MEMO", Qt::CaseInsensitive) == 0) {
      t.kind = ImportTarget::Kind::kMemo;
    } else if (f.name.compare("DATE", Qt::CaseInsensitive) == 0) {
      t.kind = ImportTarget::Kind::kDate;
    } else if (f.kind != data::FieldKind::kText || !f.visible) {
      continue;
    }
    out << t;
  }
  return out;
}

// --- Pairing

DbfPairing::DbfPairing(const xbase::FieldList& source, const QList<ImportTarget>& targets)
    : source_(source), targets_(targets) {
  // marks_ holds, per source field, the target index it feeds, or kUnpaired.
  for (size_t i = 0; i < source_.size(); ++i) marks_ << kUnpaired;
}

int DbfPairing::sourceIndex(const QString& name) const {
  for (size_t i = 0; i < source_.size(); ++i)
    if (name.compare(qs(source_[i].name), Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

// Each non-system source field, in source order, goes to the first still-empty row it fits and is
// then tried no further. So an earlier field wins a row, and a field fills at most one row. Memos
// fit only memo targets whatever their name. Other pairable fields need their name to match the
// target's name or label, ignoring case.
QStringList DbfPairing::autoRows() const {
  QStringList rows;
  for (int t = 0; t < targets_.size(); ++t) rows << QString();
  for (const xbase::FieldDef& f : source_) {
    if (isSystem(f)) continue;
    const QString name = qs(f.name);
    for (int t = 0; t < targets_.size(); ++t) {
      const ImportTarget& target = targets_[t];
      if (!rows[t].isEmpty()) continue;
      bool fits = false;
      if (isTextMemo(f)) {
        fits = target.kind == ImportTarget::Kind::kMemo;
      } else if (pairsByName(f)) {
        // Other values stay out of the stored date, which must hold 8
        // digits or nothing.
        fits = (target.kind == ImportTarget::Kind::kText ||
                (target.kind == ImportTarget::Kind::kDate && fitsDate(f))) &&
               (name.compare(target.name, Qt::CaseInsensitive) == 0 ||
                name.compare(target.label, Qt::CaseInsensitive) == 0);
      }
      if (fits) {
        rows[t] = name;
        break;
      }
    }
  }
  return rows;
}

QStringList DbfPairing::startRows() const {
  // Before the first accept the automatic proposal is offered. After it, the accepted pairs are
  // offered, including rows the user left empty.
  if (!pairsExist_) return autoRows();
  QStringList rows;
  for (int t = 0; t < targets_.size(); ++t) rows << QString();
  for (size_t i = 0; i < source_.size(); ++i) {
    const int t = marks_[int(i)];
    if (t >= 0 && t < targets_.size()) rows[t] = qs(source_[i].name);
  }
  return rows;
}

// The fields offered for a row are matched by type only, not by name as autoRows does. An
// out-of-range row gets none.
QStringList DbfPairing::candidates(int target) const {
  QStringList out;
  if (target < 0 || target >= targets_.size()) return out;
  const ImportTarget::Kind kind = targets_[target].kind;
  for (const xbase::FieldDef& f : source_) {
    if (isSystem(f)) continue;
    bool fits;
    if (kind == ImportTarget::Kind::kMemo) {
      fits = isTextMemo(f);
    } else if (kind == ImportTarget::Kind::kDate) {
      // As the automatic pairs: what starts in a row is always on offer.
      fits = fitsDate(f);
    } else {
      // A text target takes any field except memos, blobs and varbinary.
      fits = !f.isMemo() && f.type != FieldType::kBlob && f.type != FieldType::kVarbinary;
    }
    if (fits) out << qs(f.name);
  }
  return out;
}

// Returns how many rows named a known source field. If two rows name the same field, the later
// row's mark stands.
int DbfPairing::accept(const QStringList& rows) {
  pairsExist_ = true;
  for (int& m : marks_) m = kUnpaired;
  int pairs = 0;
  for (int t = 0; t < rows.size() && t < targets_.size(); ++t) {
    const int i = rows[t].isEmpty() ? -1 : sourceIndex(rows[t]);
    if (i < 0) continue;
    marks_[i] = t;
    ++pairs;
  }
  return pairs;
}

// Clears sourceName from every other row, ignoring case, so a field feeds one row at most. An
// empty name just empties the row, and an out-of-range row changes nothing.
void chooseInRows(QStringList* rows, int row, const QString& sourceName) {
  if (row < 0 || row >= rows->size()) return;
  if (!sourceName.isEmpty())
    for (QString& r : *rows)
      if (r.compare(sourceName, Qt::CaseInsensitive) == 0) r.clear();
  (*rows)[row] = sourceName;
}

// --- The address file around an import

void ImportDestination::begin() {
  // The file of the first tag: the window's order may be record order.
  QString index = engine_.indexName();
  // With no index name from the engine, the table's first index file is used.
  xbase::Table* table = cursor_.table();
  if (index.isEmpty() && table && table->orderCount() > 0)
    index = QFile::decodeName(table->indexName(1).c_str());
  // The indexes are closed before their file is removed; finish rebuilds the tags.
  if (!index.isEmpty()) {
    engine_.closeIndexes();
    QFile::remove(index);
  }
  cursor_.disableControls();
}

void ImportDestination::finish(const ImportOutcome& outcome,
                               const xbase::ProgressFn& rebuildProgress) {
  // Controls come back on before any message box is shown.
  cursor_.enableControls();
  const QString n = QString::number(outcome.imported);
  const QString counts = valueCountLines({outcome.cut, outcome.badDates});
  // A failure gives two boxes: the cause, then how many records got in before it.
  if (outcome.failed) {
    ui_.infoBox(outcome.unstorableRecord
                    ? QString("Record %1 of the file holds characters this address file cannot "
                              "store. Nothing of it was imported.")
                          .arg(outcome.unstorableRecord)
                    : QString("Unknown error while importing."));
    // What got in before the error stays, and the user must not read the
    // usual closing line as a whole import.
    ui_.infoBox("Import stopped after importing " + n + " records." + counts);
  } else if (outcome.cancelled) {
    ui_.infoBox("Import cancelled after importing " + n + " records." + counts);
  } else {
    ui_.infoBox("Import complete. Imported " + n + " records." + counts);
  }
  // The rebuild reports progress through the gauge hook only while it runs.
  engine_.setGaugeHook(rebuildProgress);
  data::AddressFiles files(ui_);
  if (!files.buildAddressTags(cursor_, engine_)) ui_.infoBox("Unable to create index files");
  engine_.setGaugeHook(nullptr);
}

// --- The loops

ImportOutcome importDbf(xbase::Table& source, const DbfPairing& pairing,
                        data::RecordCursor& destination, const ImportStep& step) {
  struct Pair {
    int field;
    ImportTarget target;
    int width;  // of the address field
  };
  // Pairs are resolved once, before the loop. A missing address table or field gives width
  // INT_MAX, so its values never count as cut.
  QList<Pair> pairs;
  const xbase::Table* table = destination.table();
  for (int i = 0; i < int(source.fields().size()); ++i) {
    const int t = pairing.mark(i);
    if (t < 0 || t >= pairing.targets().size()) continue;
    const ImportTarget& target = pairing.targets()[t];
    const int index = table ? table->fieldIndex(target.name.toStdString()) : -1;
    pairs << Pair{i, target, index >= 0 ? int(table->fields()[size_t(index)].length) : INT_MAX};
  }
  return importLoop(source, destination, step, [&](ImportOutcome* out) -> xbase::Status {
    for (const Pair& p : pairs) {
      QString value;
      xbase::Status s = sourceText(source, p.field, &value);
      if (!s) return s;
      // An empty source value leaves the new record's field as append made it.
      if (value.isEmpty()) continue;
      if (p.target.kind == ImportTarget::Kind::kMemo) {
        s = destination.setMemo(p.target.name, value);
      } else if (p.target.kind == ImportTarget::Kind::kDate) {
        // A date field may still hold no date (another program wrote it
        // carelessly): the stored date holds 8 digits of a real day or nothing.
        const QString stored = isDate(source.fields()[size_t(p.field)])
                                   ? (data::storedDateValid(value) ? value : QString())
                                   : data::dateToStored(value);
        // A whitespace-only value that yields no date is skipped without counting. "next week", if
        // dateToStored returns empty for it, counts as one bad date.
        if (stored.isEmpty()) {
          if (!value.trimmed().isEmpty()) ++out->badDates;
          continue;
        }
        s = destination.setText(p.target.name, stored);
      } else {
        // The value's length in characters is compared with the address field's length.
        if (value.size() > p.width) ++out->cut;
        s = destination.setText(p.target.name, value);
      }
      if (!s) return s;
    }
    return xbase::Status::ok();
  });
}

namespace {

// These are the fields a source must hold to count as the given older version.
const QStringList& olderFields(OlderVersion version) {
  static const QStringList v1 = {"LNAME", "FNAME", "MIDDLE", "TITLE",   "ORG",   "STREET",
                                 "CITY",  "STATE", "ZIP",    "COUNTRY", "PHONE", "EMAIL",
                                 "FAX",   "NOTES", "PREFIX", "CARRIER", "DATE",  "MEMO"};
  static const QStringList v2 = {"LNAME",   "FNAME", "MIDDLE", "TITLE", "ORG",     "STREET",
                                 "STREET2", "CITY",  "STATE",  "ZIP",   "COUNTRY", "PHONE",
                                 "PHONE2",  "EMAIL", "FAX",    "CODES", "PREFIX",  "DATE",
                                 "USER1",   "USER2", "ISDEL",  "MEMO",  "TAG"};
  return version == OlderVersion::k1x ? v1 : v2;
}

}  // namespace

QString olderVersionMismatch(const xbase::Table& source, OlderVersion version,
                             const QString& path) {
  // The first missing field decides; an empty result means every listed field is present.
  for (const QString& name : olderFields(version))
    if (source.fieldIndex(name.toStdString()) < 0)
      return path + (version == OlderVersion::k2x ? " does not appear to be a Quillpost 2.x DBF"
                                                  : " does not appear to be a Quillpost 1.x DBF");
  return QString();
}

ImportOutcome importOlder(xbase::Table& source, OlderVersion version,
                          data::RecordCursor& destination, const ImportStep& step) {
  // Source field, address field, and whether the value is a date to convert.
  struct Copy {
    int field;
    QString target;
    bool toStoredDate;
    int width;  // of the address field
  };
  QList<Copy> copies;
  const xbase::Table* table = destination.table();
  // Every source field added here is on olderFields' list, so olderVersionMismatch must have
  // passed first.
  auto add = [&](const char* from, const char* to, bool date = false) {
    const int index = table ? table->fieldIndex(to) : -1;
    copies << Copy{source.fieldIndex(from), QString::fromLatin1(to), date,
                   index >= 0 ? int(table->fields()[size_t(index)].length) : INT_MAX};
  };
  for (const char* name : {"LNAME", "FNAME", "PREFIX", "MIDDLE", "TITLE", "ORG", "STREET", "CITY",
                           "STATE", "ZIP", "COUNTRY", "PHONE", "FAX", "EMAIL"})
    add(name, name);
  if (version == OlderVersion::k2x) {
    for (const char* name : {"CODES", "STREET2", "PHONE2", "USER1", "USER2", "DATE"})
      add(name, name);
  } else {
    // 1.x keeps NOTES, which goes into CODES, and its DATE is converted to the stored form; 2.x
    // fields copy as they are.
    add("NOTES", "CODES");
    add("DATE", "DATE", true);
  }
  // Only 2.x sources have ISDEL.
  const int isdel = version == OlderVersion::k2x ? source.fieldIndex("ISDEL") : -1;
  const int memo = source.fieldIndex("MEMO");
  return importLoop(source, destination, step, [&](ImportOutcome* out) -> xbase::Status {
    for (const Copy& c : copies) {
      QString value;
      xbase::Status s = sourceText(source, c.field, &value);
      if (!s) return s;
      if (c.toStoredDate) {
        const QString stored = data::dateToStored(value);
        if (stored.isEmpty() && !value.trimmed().isEmpty()) ++out->badDates;
        value = stored;
      }
      if (value.isEmpty()) continue;
      if (value.size() > c.width) ++out->cut;
      s = destination.setText(c.target, value);
      if (!s) return s;
    }
    if (memo >= 0) {
      QString text;
      xbase::Status s = sourceText(source, memo, &text);
      if (s && !text.isEmpty()) s = destination.setMemo("MEMO", text);
      if (!s) return s;
    }
    // A 2.x record marked ISDEL keeps the flag and is deleted in the address file after its values
    // and memo are set.
    if (isdel >= 0 && source.getLogical(isdel)) {
      xbase::Status s = destination.setLogical("ISDEL", true);
      if (s) s = destination.deleteRecord();
      if (!s) return s;
    }
    return xbase::Status::ok();
  });
}

}  // namespace utilities
