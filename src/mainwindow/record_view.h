// The record view: the name panel, the "Main" and "Memo" pages with their
// tab set, and the editors bound to the address file's fields. It shows the
// cursor's current record and writes the editors back on save; the main
// window decides when. MemoEditor is the memo's editor: it tells the user's
// own changes from the program's.
#pragma once

#include <QMap>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>

#include "data/record_cursor.h"
#include "mainwindow/preferences.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace mainwindow {

// Only what the user does to the memo (typing, pasting, dropping, the Edit
// menu's entries) counts as a change of the record; the program filling or
// emptying it never does.
class MemoEditor : public QPlainTextEdit {
  Q_OBJECT
 public:
  using QPlainTextEdit::QPlainTextEdit;
  // Runs change as the user's own, e.g. Cut from the menu.
  void asUser(const std::function<void()>& change);
  bool userChanging() const { return userDepth_ > 0; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;
  void dropEvent(QDropEvent* e) override;

 private:
  int userDepth_ = 0;
};

class RecordView : public QWidget {
  Q_OBJECT
 public:
  explicit RecordView(QWidget* parent = nullptr);

  // Shows the current record (or empty editors when there is none).
  void load(const data::RecordCursor& cursor);
  // The memo editor from MEMO (done on every data change in browse state).
  void loadMemo(const data::RecordCursor& cursor);
  // The record's date alone, leaving every other editor as typed.
  void loadDate(const data::RecordCursor& cursor);
  // Writes every editor into the record being edited. On a value the file
  // cannot hold, *field names the field and the error is returned.
  xbase::Status store(data::RecordCursor& cursor, QString* field) const;
  // The memo as stored: one blank added when its length (line breaks counted
  // as CR LF) is a positive multiple of 4.
  static QString memoForStorage(const QString& text);

  void setEditing(bool editing);
  void setMaxLengths(const data::RecordCursor& cursor);
  // Leaves the skipped editors out of the Tab order while on.
  void setSkipFields(bool on, const Preferences& prefs);
  void showFirstPage();

  QLineEdit* editor(const QString& field) const { return editors_.value(field); }
  QList<QLineEdit*> editors() const { return editors_.values(); }
  MemoEditor* memo() const { return memo_; }
  QPushButton* dateButton() const { return dateButton_; }
  QCheckBox* tagged() const { return tagged_; }
  QPushButton* dialButton(int n) const { return n == 1 ? dial1_ : dial2_; }
  QPushButton* searchMemoButton() const { return searchMemo_; }
  QPushButton* searchMemoNextButton() const { return searchMemoNext_; }
  bool overwriteMode() const { return !insertMode_; }

 signals:
  // A double-click in an editor, or the user changing the memo.
  void editRequested();
  void dateClicked();
  // A left mouse press on the Tagged check box.
  void taggedPressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* addEditor(const QString& field, const QString& objectName, const QString& whatsThis);
  bool isFieldEditor(QObject* o) const;
  void showPage(int index);

  QMap<QString, QLineEdit*> editors_;
  MemoEditor* memo_ = nullptr;
  QPushButton* dateButton_ = nullptr;
  QLabel* dateLabel_ = nullptr;
  QCheckBox* tagged_ = nullptr;
  QPushButton* dial1_ = nullptr;
  QPushButton* dial2_ = nullptr;
  QPushButton* searchMemo_ = nullptr;
  QPushButton* searchMemoNext_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QTabBar* tabs_ = nullptr;
  bool editing_ = false;
  bool insertMode_ = false;
  QString dateText_;
};

}  // namespace mainwindow
