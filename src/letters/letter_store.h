// LetterStore: the stored letters, rows of LETTER.DBF in the letters
// screen's own cursor: a description and the letter as RTF text in a memo.
// New and changed letters are written here after the designer's Ok; Clone
// and Delete ask first. storedLetterText is the form a letter's RTF takes
// in the memo, storedLetterRtf reads it back.
#pragma once

#include <QByteArray>
#include <QString>

namespace data {
class RecordCursor;
}
namespace platform {
class Ui;
}

namespace letters {

inline constexpr int kLetterDescriptionWidth = 50;
// The description a new letter starts with.
inline constexpr const char* kUntitledLetter = "{untitled}";

// The RTF bytes as the memo keeps them: when their length (line breaks as
// CR LF) is a multiple of four, one blank goes after the last line, as
// letters of this program have always been stored; any other text is kept
// unchanged.
QByteArray storedLetterText(const QByteArray& rtf);
// The RTF of the letter the cursor stands on, byte for byte as the memo
// holds it (empty when there is none). RTF names its own code page, so the
// bytes go to the RTF reader as they are, whatever tool wrote them.
QByteArray storedLetterRtf(const data::RecordCursor& letters);
// "Clone of " and the description, cut to the column's width.
QString cloneLetterDescription(const QString& description);

class LetterStore {
 public:
  // letters: LETTER.DBF, open, standing on the current letter.
  LetterStore(data::RecordCursor& letters, platform::Ui& ui);

  // Whether the table stands on a letter (it holds at least one).
  bool hasRow() const;
  QString description() const;
  // The current letter's RTF as stored (empty when there is none).
  QByteArray rtf() const;

  // Writes a letter into a new row (append) or the current one and posts
  // it; the description is cut to the column. False after telling the user
  // when the table refused; the row is then as it was.
  bool store(bool append, const QString& description, const QByteArray& rtf);
  // Asks "Clone "description"?" (CLONE); on Yes adds "Clone of description"
  // with the same letter, which becomes the current row.
  bool clone();
  // Asks "Delete "description"?" (DELETE); on Yes deletes the current row
  // and stands on the first letter left.
  bool remove();

 private:
  data::RecordCursor& letters_;
  platform::Ui& ui_;
};

}  // namespace letters
