/*
 * Builds the record form and connects it to the cursor. A name panel sits above a stacked widget
 * whose main and memo pages are switched by a tab bar. editors_ maps field names to their line
 * edits and drives load, store, setMaxLengths and setSkipFields. One event filter, installed on
 * every editor, on the memo and on the Tagged box, handles several behaviours. A double-click asks
 * for edit state, Enter moves to the next editor, typing overwrites until Insert is pressed, and a
 * press on Tagged becomes a signal. MemoEditor counts the user's own actions, so editRequested
 * fires only for the user's changes to the memo.
 */
#include "mainwindow/record_view.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace mainwindow {

namespace {

// One editor: the cursor field and editors_ key, the label with its & access key, the object name,
// and the What's This text.
struct EditorDef {
  const char* field;
  const char* label;
  const char* objectName;
  const char* whatsThis;
};

// A label has an access key only where no other caption of the main window
// uses that key in any state: the buttons' and tabs' own keys (E&xit, &Save,
// &Delete, Dial Phone &1, ...) and the menu bar's come first.
const EditorDef kNamePanel[] = {
    {"LNAME", "&Last", "LNameEdit", "The person's last name. The file is sorted by it at first."},
    {"FNAME", "First", "FNameEdit", "The person's first name."},
    {"MIDDLE", "MI", "MiddleEdit", "The middle initial; it is always kept in capitals."},
    {"PREFIX", "Prefix", "PrefixEdit", "A salutation such as Mr., Ms. or Dr."},
    {"TITLE", "Title", "TitleEdit", "The person's job title."},
    {"ORG", "Or&g", "OrgEdit", "The organisation or company."},
};

// Rows of the main page, in this order; the PHONE and PHONE2 rows also get a dial button.
const EditorDef kMainPage[] = {
    {"STREET", "Address 1", "StreetEdit", "The first line of the street address."},
    {"STREET2", "Address 2", "Street2Edit", "A second address line: suite, building, P.O. box."},
    {"CITY", "Cit&y", "CityEdit", "The city."},
    {"STATE", "State or Pro&v", "StateEdit", "The state or province, usually its abbreviation."},
    {"ZIP", "&Zip or Postal", "ZipEdit", "The ZIP code or postal code."},
    {"COUNTRY", "Country", "CountryEdit", "The country; leave it empty for domestic mail."},
    {"PHONE", "Phone 1", "PhoneEdit", "The first telephone number."},
    {"PHONE2", "Phone 2", "Phone2Edit", "The second telephone number."},
    {"FAX", "Fax", "FaxEdit", "The fax number."},
    {"EMAIL", "E-mail", "EmailEdit", "The e-mail address."},
    {"CODES", "Codes", "CodesEdit",
     "Your own classification codes, for example one letter per group. Filters can find records "
     "whose codes contain a letter."},
    {"USER1", "Comment 1", "User1Edit", "A free comment."},
    {"USER2", "Comment 2", "User2Edit", "A second free comment."},
};

// showPage removes the & from whichever caption belongs to the page being shown.
const char* const kTabCaptions[] = {"Address &Information", "&Memo"};

// Keys that type nothing, edit nothing or move: they never overwrite.
bool typesCharacter(const QKeyEvent* e) {
  // Keys that produce no text, such as arrows or plain modifiers, are not typing.
  if (e->text().isEmpty()) return false;
  const QChar c = e->text().at(0);
  // Control characters, for example Backspace (8), Tab (9), Return (13) and Escape (27), and DEL
  // (127) are excluded.
  if (c.unicode() < 32 || c.unicode() == 127) return false;
  // Ctrl, Alt and Meta combinations never count as typing; Shift does.
  return !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

void MemoEditor::asUser(const std::function<void()>& change) {
  // A counter instead of a flag keeps nested calls, such as a paste reaching insertFromMimeData
  // inside keyPressEvent, counted as the user's until the outermost call returns.
  ++userDepth_;
  change();
  --userDepth_;
}

void MemoEditor::keyPressEvent(QKeyEvent* e) {
  asUser([&] { QPlainTextEdit::keyPressEvent(e); });
}

void MemoEditor::inputMethodEvent(QInputMethodEvent* e) {
  asUser([&] { QPlainTextEdit::inputMethodEvent(e); });
}

void MemoEditor::insertFromMimeData(const QMimeData* source) {
  asUser([&] { QPlainTextEdit::insertFromMimeData(source); });
}

void MemoEditor::dropEvent(QDropEvent* e) {
  asUser([&] { QPlainTextEdit::dropEvent(e); });
}

RecordView::RecordView(QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);

  auto* namePanel = new QWidget(this);
  namePanel->setObjectName("NamePanel");
  namePanel->setWhatsThis(
      "The name of the person the record is about, with the title and "
      "organization.");
  auto* nameGrid = new QGridLayout(namePanel);
  int i = 0;
  for (const EditorDef& d : kNamePanel) {
    QLineEdit* e = addEditor(d.field, d.objectName, d.whatsThis);
    auto* label = new QLabel(QString::fromUtf8(d.label), namePanel);
    label->setBuddy(e);
    // Three label and editor pairs per row. TITLE, the fifth entry (i = 4), goes to row 1 in
    // columns 2 and 3.
    nameGrid->addWidget(label, i / 3, (i % 3) * 2);
    nameGrid->addWidget(e, i / 3, (i % 3) * 2 + 1);
    ++i;
  }
  editors_["MIDDLE"]->setMaximumWidth(40);
  outer->addWidget(namePanel);

  pages_ = new QStackedWidget(this);
  auto* mainPage = new QWidget(pages_);
  mainPage->setObjectName("MainPage");
  mainPage->setWhatsThis("The address, telephone numbers and other details of the record.");
  auto* grid = new QGridLayout(mainPage);
  int row = 0;
  for (const EditorDef& d : kMainPage) {
    QLineEdit* e = addEditor(d.field, d.objectName, d.whatsThis);
    auto* label = new QLabel(QString::fromUtf8(d.label), mainPage);
    label->setBuddy(e);
    grid->addWidget(label, row, 0);
    grid->addWidget(e, row, 1);
    // The dial buttons occupy column 2 of the two phone rows only.
    if (QString(d.field) == "PHONE" || QString(d.field) == "PHONE2") {
      bool first = QString(d.field) == "PHONE";
      auto* b = new QPushButton(first ? "Dial Phone &1" : "Dial Phone &2", mainPage);
      b->setObjectName(first ? "DialButton" : "DialButton2");
      b->setWhatsThis("Dials this telephone number through your modem.");
      (first ? dial1_ : dial2_) = b;
      grid->addWidget(b, row, 2);
    }
    ++row;
  }
  // The date button and its label take the row after the last field.
  dateButton_ = new QPushButton("Da&te", mainPage);
  dateButton_->setObjectName("DateButton");
  dateButton_->setWhatsThis("Picks the record's date from a calendar.");
  dateLabel_ = new QLabel(mainPage);
  dateLabel_->setObjectName("DateLabel");
  dateLabel_->setWhatsThis("The record's date, shown in your short date format.");
  grid->addWidget(dateButton_, row, 0);
  grid->addWidget(dateLabel_, row, 1);
  ++row;
  tagged_ = new QCheckBox("Tagged", mainPage);
  tagged_->setObjectName("Tagged");
  tagged_->setWhatsThis("Ticked when the record carries the current tag.");
  // The box shows the tag; a press asks the window to toggle it.
  tagged_->setFocusPolicy(Qt::NoFocus);
  tagged_->installEventFilter(this);
  grid->addWidget(tagged_, row, 1);
  // The stretch on the empty row below keeps all rows packed at the top.
  grid->setRowStretch(row + 1, 1);
  pages_->addWidget(mainPage);
  connect(dateButton_, &QPushButton::clicked, this, &RecordView::dateClicked);

  auto* memoPage = new QWidget(pages_);
  memoPage->setObjectName("MemoPage");
  memoPage->setWhatsThis("The record's notes, and a search through the notes of every record.");
  auto* memoLayout = new QVBoxLayout(memoPage);
  memo_ = new MemoEditor(memoPage);
  memo_->setObjectName("Memo");
  memo_->setWhatsThis("Free notes about this person, as many lines as you like.");
  memo_->installEventFilter(this);
  memoLayout->addWidget(memo_);
  auto* memoButtons = new QHBoxLayout;
  searchMemo_ = new QPushButton("Search &Memo", memoPage);
  searchMemo_->setObjectName("SearchMemoButton");
  searchMemo_->setWhatsThis("Finds the records whose memo holds a text.");
  searchMemoNext_ = new QPushButton("Find &Next", memoPage);
  searchMemoNext_->setObjectName("SearchMemoNextButton");
  searchMemoNext_->setWhatsThis("Finds the next record whose memo holds the text.");
  // Starts hidden; nothing in this view shows it.
  searchMemoNext_->hide();
  memoButtons->addWidget(searchMemo_);
  memoButtons->addWidget(searchMemoNext_);
  memoButtons->addStretch();
  memoLayout->addLayout(memoButtons);
  pages_->addWidget(memoPage);
  connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
    // setPlainText from loadMemo runs with the depth at 0, so filling the memo never asks for edit
    // state.
    if (memo_->userChanging() && !editing_) emit editRequested();
  });
  outer->addWidget(pages_, 1);

  tabs_ = new QTabBar(this);
  tabs_->setObjectName("TabSet");
  tabs_->addTab(kTabCaptions[0]);
  tabs_->addTab(kTabCaptions[1]);
  tabs_->setWhatsThis("Switches between the address and the memo of the record.");
  connect(tabs_, &QTabBar::currentChanged, this, &RecordView::showPage);
  // Called directly because the tabs were added before currentChanged was connected.
  showPage(0);
  outer->addWidget(tabs_);

  // Every editor starts read-only.
  setEditing(false);
}

QLineEdit* RecordView::addEditor(const QString& field, const QString& objectName,
                                 const QString& whatsThis) {
  auto* e = new QLineEdit(this);
  e->setObjectName(objectName);
  e->setWhatsThis(whatsThis);
  e->installEventFilter(this);
  if (field == "MIDDLE") {
    // Reacts only to the user's edits, because textEdited does not fire for setText. The caret
    // position is kept across the upper-casing.
    connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
      if (t != t.toUpper()) {
        int at = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(at);
      }
    });
  }
  editors_[field] = e;
  return e;
}

bool RecordView::isFieldEditor(QObject* o) const {
  // A linear search over the editors.
  for (QLineEdit* e : editors_)
    if (e == o) return true;
  return false;
}

void RecordView::load(const data::RecordCursor& cursor) {
  const bool has = cursor.hasRecord();
  for (auto it = editors_.begin(); it != editors_.end(); ++it) {
    it.value()->setText(has ? cursor.text(it.key()) : QString());
    // Puts the caret at position 0 so that the start of a long value is visible.
    it.value()->setCursorPosition(0);
  }
  loadDate(cursor);
  // load leaves the memo alone; loadMemo fills it separately.
  tagged_->setChecked(has && cursor.logical("Tagged"));
}

void RecordView::loadDate(const data::RecordCursor& cursor) {
  dateLabel_->setText(cursor.hasRecord() ? cursor.text("DisplayDate") : QString());
}

void RecordView::loadMemo(const data::RecordCursor& cursor) {
  const bool has = cursor.hasRecord();
  QString text = has ? cursor.memo("MEMO") : QString();
  // The editor holds LF line breaks; memoForStorage turns them back into CR LF.
  text.replace("\r\n", "\n");
  memo_->setPlainText(text);
}

QString RecordView::memoForStorage(const QString& text) {
  QString stored = text;
  // The text is reduced to LF first, so existing CR LF pairs are not doubled. For example, "a\nb"
  // becomes "a\r\nb", length 4, and gets a blank to make 5. "ab\ncd" becomes length 6 and is left
  // unchanged. An empty memo stays empty.
  stored.replace("\r\n", "\n");
  stored.replace("\n", "\r\n");
  if (!stored.isEmpty() && stored.size() % 4 == 0) stored += ' ';
  return stored;
}

xbase::Status RecordView::store(data::RecordCursor& cursor, QString* field) const {
  // The editors are written in alphabetical order of field name. When one fails, the fields before
  // it are already set, and neither the remaining fields nor the memo are written.
  for (auto it = editors_.begin(); it != editors_.end(); ++it) {
    xbase::Status s = cursor.setText(it.key(), it.value()->text());
    if (!s) {
      if (field) *field = it.key();
      return s;
    }
  }
  xbase::Status s = cursor.setMemo("MEMO", memoForStorage(memo_->toPlainText()));
  if (!s && field) *field = "MEMO";
  return s;
}

void RecordView::setEditing(bool editing) {
  editing_ = editing;
  for (QLineEdit* e : editors_) e->setReadOnly(!editing);
  // The date button is enabled in browse state and in edit state alike.
  dateButton_->setEnabled(true);
}

void RecordView::setMaxLengths(const data::RecordCursor& cursor) {
  for (auto it = editors_.begin(); it != editors_.end(); ++it) {
    int i = cursor.fieldIndex(it.key());
    int width = i >= 0 ? cursor.fields()[i].width : 0;
    // A field the cursor lacks, or one with width 0, gets 32767, which is QLineEdit's default
    // maximum length.
    it.value()->setMaxLength(width > 0 ? width : 32767);
  }
}

void RecordView::setSkipFields(bool on, const Preferences& prefs) {
  for (const SkipFlag& f : skipFlags()) {
    QWidget* w = QString(f.field) == "DATE" ? static_cast<QWidget*>(dateButton_)
                                            : static_cast<QWidget*>(editors_.value(f.field));
    if (!w) continue;
    // ClickFocus takes a skipped widget out of the Tab order but still lets the mouse focus it.
    w->setFocusPolicy(on && prefs.skips(f.key) ? Qt::ClickFocus : Qt::StrongFocus);
  }
}

void RecordView::showFirstPage() {
  tabs_->setCurrentIndex(0);
}

void RecordView::showPage(int index) {
  pages_->setCurrentIndex(index);
  // The tab already shown has nothing to switch to, so it gives up its
  // access key: on the memo page Alt+M is "Search Memo".
  for (int i = 0; i < tabs_->count(); ++i)
    tabs_->setTabText(i, i == index ? QString(kTabCaptions[i]).remove('&') : kTabCaptions[i]);
}

bool RecordView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tagged_) {
    const QEvent::Type t = event->type();
    // Only a left press emits; the return below swallows every press, release, double-click and
    // key press, so the box never toggles itself.
    if (t == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      emit taggedPressed();
    // The box never changes by itself: it shows the record's tag.
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
           t == QEvent::MouseButtonDblClick || t == QEvent::KeyPress;
  }
  const bool field = isFieldEditor(watched);
  if (!field && watched != memo_) return QWidget::eventFilter(watched, event);
  // Only a line editor in browse state asks for edit state. Returning false lets the editor still
  // handle the double-click.
  if (event->type() == QEvent::MouseButtonDblClick && field && !editing_) {
    emit editRequested();
    return false;
  }
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Insert is consumed in both the line editors and the memo. No modifiers may be held.
  if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
    insertMode_ = !insertMode_;
    return true;
  }
  // Enter moves the focus in line editors only; in the memo it still breaks the line.
  if (field && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
      key->modifiers() == Qt::NoModifier) {
    focusNextChild();
    return true;
  }
  // Typing overwrites the character at the caret until Insert is toggled on.
  if (!insertMode_ && typesCharacter(key)) {
    if (auto* e = qobject_cast<QLineEdit*>(watched)) {
      // Selects the character at the caret, so the typed one replaces it. At the end of the text,
      // with a selection already present or in a read-only editor, the key simply inserts or does
      // nothing.
      if (!e->isReadOnly() && !e->hasSelectedText() && e->cursorPosition() < e->text().size())
        e->setSelection(e->cursorPosition(), 1);
    } else if (watched == memo_) {
      QTextCursor c = memo_->textCursor();
      // Nothing is selected at the end of a line, so overwriting never removes a line break.
      if (!c.hasSelection() && !c.atBlockEnd()) {
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        memo_->setTextCursor(c);
      }
    }
  }
  // The key is passed on so the editor itself types over the selection.
  return QWidget::eventFilter(watched, event);
}

}  // namespace mainwindow
