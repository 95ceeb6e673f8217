/*
 * Reads and writes .FLT filter files. encodeFilterFile turns the criteria into Windows-1252 lines
 * in kFilterFileOrder, and decodeFilterFile reverses that. saveFilterTo and readFilterFrom add the
 * disk input and output. FilterFileDialogs wraps these in the save and open prompts, enforces the
 * extension and reports errors through platform::Ui. saveFolder_ moves to the folder of each
 * successful save, while restore always starts in the program folder.
 */
#include "mainwindow/filter_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/ui.h"
#include "xbase/codepage.h"

namespace mainwindow {

using data::FilterCriterionId;

const std::array<FilterCriterionId, kFilterFileLines> kFilterFileOrder = {
    data::kFilterLast,   data::kFilterFirst,   data::kFilterTitle, data::kFilterOrg,
    data::kFilterStreet, data::kFilterStreet2, data::kFilterZip,   data::kFilterCity,
    data::kFilterState,  data::kFilterCountry, data::kFilterPhone, data::kFilterPhone2,
    data::kFilterFax,    data::kFilterEmail,   data::kFilterDate,  data::kFilterCodes,
    data::kFilterUser1,  data::kFilterUser2,
};

namespace {

const QString kExtension = "FLT";

bool hasFltExtension(const QString& path) {
  // Case-insensitive, so "a.flt" and "A.Flt" both pass, while "a.flt.txt" does not.
  return QFileInfo(path).suffix().compare(kExtension, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool encodeFilterFile(const data::FilterValues& values, QByteArray* bytes, QString* error) {
  const xbase::CodePage& cp = xbase::CodePage::windows1252();
  QByteArray out;
  for (FilterCriterionId id : kFilterFileOrder) {
    const QString& text = values.texts[id];
    // Lines are split on LF when read, so an embedded break would shift every later criterion onto
    // the wrong line.
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
      *error = "The filter cannot be saved: the criterion \"" + text.simplified() +
               "\" holds a line break.";
      return false;
    }
    std::string line;
    xbase::Status s = cp.encode(text.toStdString(), &line);
    if (!s) {
      *error = "The filter cannot be saved: " + QString::fromStdString(s.message());
      return false;
    }
    out.append(line.data(), qsizetype(line.size()));
    out.append("\r\n");
  }
  *bytes = out;
  return true;
}

void decodeFilterFile(const QByteArray& bytes, data::FilterValues* values) {
  const xbase::CodePage& cp = xbase::CodePage::windows1252();
  // Splitting on LF and chopping a trailing CR below reads both CR LF and bare LF files.
  QList<QByteArray> lines = bytes.split('\n');
  // The break after the last line does not start another one.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  // For example, a 3-line file fills Last, First and Title and empties the other 15 criteria.
  for (int i = 0; i < kFilterFileLines; ++i) {
    QString text;
    if (i < lines.size()) {
      QByteArray line = lines[i];
      if (line.endsWith('\r')) line.chop(1);
      text = QString::fromStdString(cp.decode(std::string_view(line.constData(), line.size())));
    }
    values->texts[kFilterFileOrder[i]] = text;
  }
}

bool saveFilterTo(const QString& path, const data::FilterValues& values, QString* error) {
  QByteArray bytes;
  if (!encodeFilterFile(values, &bytes, error)) return false;
  QSaveFile file(path);
  // Any failure (open, short write or commit) counts; cancelWriting then drops the temporary file
  // so the old one stays.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    *error = "The filter could not be saved to " + QDir::toNativeSeparators(path) + ": " +
             file.errorString();
    file.cancelWriting();
    return false;
  }
  return true;
}

bool readFilterFrom(const QString& path, data::FilterValues* values, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = "The filter file " + QDir::toNativeSeparators(path) +
             " could not be read: " + file.errorString();
    return false;
  }
  // A filter file is 18 short lines; anything far larger is not one, and
  // reading it whole would only cost memory.
  constexpr qint64 kMaxBytes = 1 << 20;
  // Only the first MiB is decoded; an empty read leaves every criterion empty.
  decodeFilterFile(file.read(kMaxBytes), values);
  return true;
}

FilterFileDialogs::FilterFileDialogs(platform::Ui& ui, const QString& programFolder)
    : ui_(ui), programFolder_(programFolder), saveFolder_(programFolder) {}

bool FilterFileDialogs::save(const data::FilterValues& values) {
  QString path = ui_.saveFileName(QString(), saveFolder_, "Filter files (*.FLT *.flt)");
  if (path.isEmpty()) return false;
  if (!hasFltExtension(path)) {
    // A name with no dot gets .FLT appended; one with another extension, such as "list.txt", is
    // refused rather than renamed.
    if (QFileInfo(path).fileName().contains(QLatin1Char('.'))) {
      ui_.infoBox("Must have a .FLT extension");
      return false;
    }
    path += "." + kExtension;
  }
  // Overwriting needs the user's yes; answering no abandons the save.
  if (QFileInfo::exists(path) &&
      !ui_.noYesBox(path + " already exists.\r\nDo you want to overwrite it?", "Warning!"))
    return false;
  QString error;
  if (!saveFilterTo(path, values, &error)) {
    ui_.infoBox(error);
    return false;
  }
  // Only a successful write moves where the next Save starts.
  saveFolder_ = QFileInfo(path).absolutePath() + "/";
  return true;
}

bool FilterFileDialogs::restore(data::FilterValues* values) {
  // Restore always starts in the program folder, whatever folder the last Save used.
  const QString path = ui_.openFileName(QString(), programFolder_, "Filter Files (*.flt *.FLT)");
  if (path.isEmpty()) return false;
  if (!hasFltExtension(path)) {
    ui_.infoBox("Must be a Filter (.FLT) file");
    return false;
  }
  QString error;
  if (!readFilterFrom(path, values, &error)) {
    ui_.infoBox(error);
    return false;
  }
  return true;
}

}  // namespace mainwindow
