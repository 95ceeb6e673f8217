// LetterStore and the stored form of a letter: see letter_store.h.
#include "letters/letter_store.h"

#include "data/record_cursor.h"
#include "platform/ui.h"
#include "printing/design_list.h"
#include "xbase/codepage.h"
#include "xbase/table.h"

namespace letters {

namespace {

const QString kDescript = QStringLiteral("DESCRIPT");
const QString kRtf = QStringLiteral("RTF");

}  // namespace

QByteArray storedLetterText(const QByteArray& rtf) {
  // The memo holds lines ended by CR LF, whatever breaks the RTF used.
  QByteArray text = rtf;
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  text.replace("\n", "\r\n");
  if (text.isEmpty() || text.size() % 4 != 0) return text;
  // The last line ends before a final line break, if there is one.
  const qsizetype end = text.endsWith("\r\n") ? text.size() - 2 : text.size();
  text.insert(end, ' ');
  return text;
}

QByteArray storedLetterRtf(const data::RecordCursor& letters) {
  if (!letters.isOpen() || !letters.hasRecord()) return QByteArray();
  // The cursor gives the memo decoded through the table's code page; every
  // byte of a code page stands for its own character, so encoding it again
  // gives back the stored bytes.
  const QString text = letters.memo(kRtf);
  std::string bytes;
  if (!letters.table()->codePage().encode(text.toStdString(), &bytes)) {
    return text.toUtf8();  // cannot happen: the text came from these bytes
  }
  return QByteArray::fromStdString(bytes);
}

QString cloneLetterDescription(const QString& description) {
  return (QStringLiteral("Clone of ") + description).left(kLetterDescriptionWidth);
}

LetterStore::LetterStore(data::RecordCursor& letters, platform::Ui& ui)
    : letters_(letters), ui_(ui) {}

bool LetterStore::hasRow() const {
  return letters_.isOpen() && !letters_.eof() && letters_.hasRecord();
}

QString LetterStore::description() const {
  return hasRow() ? letters_.text(kDescript) : QString();
}

QByteArray LetterStore::rtf() const {
  return hasRow() ? storedLetterRtf(letters_) : QByteArray();
}

bool LetterStore::store(bool append, const QString& description, const QByteArray& rtf) {
  xbase::Status s = append ? letters_.append() : letters_.edit();
  if (s) s = letters_.setText(kDescript, description.left(kLetterDescriptionWidth));
  if (s) {
    // The stored bytes are the RTF's own; the cursor takes characters and
    // encodes them through the table's code page, which this undoes.
    const std::string bytes = storedLetterText(rtf).toStdString();
    s = letters_.setMemo(kRtf, QString::fromStdString(letters_.table()->codePage().decode(bytes)));
  }
  if (s) s = letters_.post();
  if (!s) {
    letters_.cancel();
    ui_.infoBox(QStringLiteral("Unable to save the letter:\r\n") +
                QString::fromStdString(s.toString()));
    return false;
  }
  return true;
}

bool LetterStore::clone() {
  if (!hasRow()) return false;
  const QString description = this->description();
  if (!ui_.yesNoBox(printing::cloneQuestion(description), QStringLiteral("CLONE"))) return false;
  return store(true, cloneLetterDescription(description), rtf());
}

bool LetterStore::remove() {
  if (!hasRow()) return false;
  if (!ui_.yesNoBox(printing::deleteQuestion(description()), QStringLiteral("DELETE")))
    return false;
  const xbase::Status s = letters_.deleteRecord();
  if (!s) {
    ui_.infoBox(QStringLiteral("Unable to delete the letter:\r\n") +
                QString::fromStdString(s.toString()));
    return false;
  }
  // The view hides the marked row; stand on a row it still shows.
  letters_.first();
  return true;
}

}  // namespace letters
