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
  const auto write = [&] {
    xbase::Status s = letters_.setText(kDescript, description.left(kLetterDescriptionWidth));
    if (!s) return s;
    // The stored bytes are the RTF's own; the cursor takes characters and
    // encodes them through the table's code page, which this undoes.
    const std::string bytes = storedLetterText(rtf).toStdString();
    return letters_.setMemo(kRtf,
                            QString::fromStdString(letters_.table()->codePage().decode(bytes)));
  };
  return printing::storeDesignRow(letters_, append, write, ui_, QStringLiteral("letter"));
}

bool LetterStore::clone() {
  if (!hasRow()) return false;
  const QString description = this->description();
  if (!ui_.yesNoBox(printing::cloneQuestion(description), QStringLiteral("CLONE"))) return false;
  return store(true, cloneLetterDescription(description), rtf());
}

bool LetterStore::remove() {
  if (!hasRow()) return false;
  return printing::deleteDesignRow(letters_, description(), ui_, QStringLiteral("letter"));
}

}  // namespace letters
