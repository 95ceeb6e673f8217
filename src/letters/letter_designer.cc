// TLetterDesign and the default letter font: see letter_designer.h.
#include "letters/letter_designer.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "data/placement.h"
#include "data/program_folder.h"
#include "data/settings.h"
#include "data/spelling_dictionary.h"
#include "letters/letter_merge.h"
#include "letters/letter_rtf.h"
#include "letters/spell_check_dialog.h"
#include "platform/help_buttons.h"
#include "platform/rich_text_editor.h"
#include "platform/rtf_reader.h"
#include "platform/ui.h"

namespace letters {

namespace {

// The settings section that holds the four DefaultFont keys.
const QString kLetterSection = QStringLiteral("Letter");
// Its first entry's extension is the one SaveasRTF1Click adds to a name typed without one.
const QString kRtfFilter = QStringLiteral("Rich Text (*.rtf *.RTF);;All files (*)");

}  // namespace

// Each key falls back to the struct's own default, so with no stored settings the result is Arial
// 10, neither bold nor italic. A stored size outside 1..1638, such as 0 or 2000, becomes 10.
DefaultLetterFont readDefaultLetterFont(const data::Settings& settings) {
  DefaultLetterFont f;
  f.name = settings.readString(kLetterSection, QStringLiteral("DefaultFontName"), f.name);
  f.size = settings.readInt(kLetterSection, QStringLiteral("DefaultFontSize"), f.size);
  f.bold = settings.readBool(kLetterSection, QStringLiteral("DefaultFontBold"), f.bold);
  f.italic = settings.readBool(kLetterSection, QStringLiteral("DefaultFontItalic"), f.italic);
  if (f.size < 1 || f.size > 1638) f.size = 10;
  return f;
}

// The && chain stops at the first failed write: later keys are left unwritten and false is
// returned.
bool writeDefaultLetterFont(data::Settings& settings, const DefaultLetterFont& f) {
  return settings.writeString(kLetterSection, QStringLiteral("DefaultFontName"), f.name) &&
         settings.writeInt(kLetterSection, QStringLiteral("DefaultFontSize"), f.size) &&
         settings.writeBool(kLetterSection, QStringLiteral("DefaultFontBold"), f.bold) &&
         settings.writeBool(kLetterSection, QStringLiteral("DefaultFontItalic"), f.italic);
}

// Example: Times, 12, bold and not italic gives "&Default Font: Times, 12 pt , bold", with the
// blank after "pt" kept.
QString defaultFontCaption(const DefaultLetterFont& f) {
  QString caption = QStringLiteral("&Default Font: ") + f.name + QStringLiteral(", ") +
                    QString::number(f.size) + QStringLiteral(" pt ");
  if (f.bold) caption += QStringLiteral(", bold");
  if (f.italic) caption += QStringLiteral(", italic");
  return caption;
}

// Builds the editor, the menus, the field panel and the buttons. It then copies in a missing main
// dictionary, enables spell check only when that file exists, and reads the default font. The
// letter and its description come later, through loadLetter and setDescription, before the dialog
// is shown.
TLetterDesign::TLetterDesign(const LetterDesignContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("TLetterDesign"));
  setWindowTitle(QStringLiteral("Letter Designer"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setSizeGripEnabled(true);

  WPRichText1_ = new platform::RichTextEditor(this);
  WPRichText1_->setObjectName(QStringLiteral("WPRichText1"));
  WPRichText1_->setWhatsThis(QStringLiteral(
      "The letter. Markers such as [Full Name] are replaced by each record's values when the "
      "letter is printed."));
  // Copied onto the inner text edit, so What's This help works on whichever of the two widgets is
  // clicked.
  WPRichText1_->textEdit()->setWhatsThis(WPRichText1_->whatsThis());
  // Tab types a tab character into the letter instead of moving the focus.
  WPRichText1_->textEdit()->setTabChangesFocus(false);
  // The default page holds until loadLetter or LoadRTF1Click sets the letter's own page.
  WPRichText1_->setPageLayout(platform::PageLayout());
  WPRichText1_->setHelp(context_.help);

  auto* menuBar = new QMenuBar(this);
  // Creates a menu action with an object name (the one menuAction looks up), a tip, an optional
  // shortcut and a member to call. The action is returned so the three whose text or enabled state
  // changes later can be kept.
  auto add = [this](QMenu* menu, const QString& text, const QString& name, const QString& tip,
                    void (TLetterDesign::*slot)(), const QKeySequence& key = {}) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    a->setWhatsThis(tip);
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
  add(file, "&Save as RTF", "SaveasRTF1", "Writes the letter into an RTF file.",
      &TLetterDesign::SaveasRTF1Click);
  add(file, "&Load RTF", "LoadRTF1", "Replaces the letter by an RTF file.",
      &TLetterDesign::LoadRTF1Click);
  add(file, "&Insert RTF", "InsertRTF1", "Inserts an RTF file where the caret stands.",
      &TLetterDesign::InsertRTF1Click);
  QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
  add(edit, "&Find", "Find1", "Finds text in the letter.", &TLetterDesign::Find1Click,
      QKeySequence(QStringLiteral("Ctrl+F")));
  add(edit, "&Replace", "Replace1", "Replaces text in the letter.", &TLetterDesign::Replace1Click,
      QKeySequence(QStringLiteral("Ctrl+R")));
  mnuSpell_ = add(edit, "&Spell Check", "mnuSpell", "Checks the spelling of the letter.",
                  &TLetterDesign::mnuSpellClick, QKeySequence(Qt::Key_F7));
  add(edit, "&Insert Page Break", "InsertPageBreak1", "Starts a new page at the caret.",
      &TLetterDesign::InsertPageBreak1Click);
  QMenu* settings = menuBar->addMenu(QStringLiteral("&Settings"));
  add(settings, "&Paragraph Settings", "Paragraph1",
      "Indents and spacing of the paragraph at the caret.", &TLetterDesign::Paragraph1Click);
  add(settings, "Pa&ge Settings", "Page1", "Page size and margins of the letter.",
      &TLetterDesign::Page1Click);
  // The caption starts at OFF; setWordWrapCaption sets the true one on the first show.
  mnuWordWrap_ =
      add(settings, "&Word Wrap is OFF", "mnuWordWrap",
          "Wraps lines at the window's edge, or at the page's.", &TLetterDesign::mnuWordWrapClick);
  mnuDefaultFont_ = add(settings, "&Default Font", "mnuDefaultFont",
                        "The font new letters start with.", &TLetterDesign::mnuDefaultFontClick);

  auto* fieldPanel = new QHBoxLayout;
  Description_ = new QLineEdit(this);
  Description_->setObjectName(QStringLiteral("Description"));
  Description_->setWhatsThis(QStringLiteral("The letter's name in the list of letters."));
  auto* descriptionLabel = new QLabel(QStringLiteral("Description"), this);
  descriptionLabel->setBuddy(Description_);
  InsertFieldCombo_ = new QComboBox(this);
  InsertFieldCombo_->setObjectName(QStringLiteral("InsertFieldCombo"));
  InsertFieldCombo_->addItems(mergeTokens());
  InsertFieldCombo_->setCurrentIndex(0);
  InsertFieldCombo_->setWhatsThis(QStringLiteral(
      "Inserts a marker at the caret; printing puts each record's value in its place."));
  auto* fieldLabel = new QLabel(QStringLiteral("Insert field"), this);
  fieldLabel->setBuddy(InsertFieldCombo_);
  fieldPanel->addWidget(descriptionLabel);
  fieldPanel->addWidget(Description_, 1);
  fieldPanel->addWidget(fieldLabel);
  fieldPanel->addWidget(InsertFieldCombo_);
  // activated fires even when the user picks the item already shown, so the same marker can be
  // inserted twice in a row.
  connect(InsertFieldCombo_, &QComboBox::activated, this, &TLetterDesign::FieldClick);

  auto* bottom = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("Ok"), this);
  ok->setObjectName(QStringLiteral("OkButton"));
  ok->setWhatsThis(QStringLiteral("Keeps the letter."));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  cancel->setWhatsThis(QStringLiteral("Closes the designer without keeping the changes."));
  auto* preview = new QPushButton(QStringLiteral("Preview"), this);
  preview->setObjectName(QStringLiteral("Previewbutton"));
  preview->setWhatsThis(
      QStringLiteral("Shows the letter as it stands merged with the current record."));
  // With autoDefault off and no default button, Enter in the description field presses none of
  // these buttons.
  for (QPushButton* b : {ok, cancel, preview}) {
    b->setAutoDefault(false);
    bottom->addWidget(b);
  }
  const platform::HelpButtons help =
      platform::makeHelpButtons(this, context_.help, kLetterDesignHelpContext,
                                QStringLiteral("Opens help on the letter designer."));
  bottom->addWidget(help.help);
  bottom->addWidget(help.mouseHelp);
  bottom->addStretch();
  connect(ok, &QPushButton::clicked, this, &TLetterDesign::OkButtonClick);
  connect(cancel, &QPushButton::clicked, this, &TLetterDesign::CancelButtonClick);
  connect(preview, &QPushButton::clicked, this, &TLetterDesign::PreviewButtonClick);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar);
  // The editor may have no toolbar; it is added only when one exists.
  if (WPRichText1_->toolBar()) layout->addWidget(WPRichText1_->toolBar());
  layout->addLayout(fieldPanel);
  layout->addWidget(WPRichText1_, 1);
  layout->addLayout(bottom);
  resize(760, 560);

  // The dictionary is placed before the check, so a copy made here already counts. The file name
  // is matched without regard to case.
  data::placeMainDictionary(context_.programFolder, context_.dictionarySources);
  mnuSpell_->setEnabled(
      QFileInfo(data::findFileNoCase(context_.programFolder, QStringLiteral("quillp.dct")))
          .isFile());
  // The stored font is read before the caption is set, so the menu shows it from the start.
  LoadPref();
  SetDefaultFontCaption();
}

TLetterDesign::~TLetterDesign() = default;

// Returns null when no action carries that name, for example "mnuSpell" exists but "Spell" does
// not.
QAction* TLetterDesign::menuAction(const QString& objectName) const {
  return findChild<QAction*>(objectName);
}

// On success the page layout comes from the RTF, and the modified flag is cleared, so loading
// alone does not count as an edit. On failure the editor falls back to the default page and the
// user is shown the reason.
bool TLetterDesign::loadLetter(const QByteArray& rtf) {
  platform::PageLayout page;
  QString error;
  QTextDocument* doc = WPRichText1_->document();
  if (!letters::loadLetter(rtf, *doc, &page, &error)) {
    WPRichText1_->setPageLayout(platform::PageLayout());
    context_.ui->infoBox(QStringLiteral("The letter cannot be read:\r\n") + error);
    return false;
  }
  WPRichText1_->setPageLayout(page);
  doc->setModified(false);
  return true;
}

void TLetterDesign::setDescription(const QString& text) {
  Description_->setText(text);
}

QString TLetterDesign::description() const {
  return Description_->text();
}

// Serialises the document as it stands together with the editor's current page layout.
QByteArray TLetterDesign::letterRtf() const {
  return letters::letterRtf(*WPRichText1_->document(), WPRichText1_->pageLayout());
}

// FormActivate runs only on the first show, and activated_ also lets done know that a placement is
// worth saving.
void TLetterDesign::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (activated_) return;
  activated_ = true;
  FormActivate();
}

void TLetterDesign::FormActivate() {
  // Each designer opens with word wrap off; mnuWordWrapClick toggles it afterwards.
  WPRichText1_->setWordWrap(false);
  // The letter's own page (or the default one) takes effect again.
  WPRichText1_->setPageLayout(WPRichText1_->pageLayout());
  // Only a new letter is switched to the default font; an existing letter keeps its own fonts.
  if (newLetter_) SetDefaultFontNow();
  setWordWrapCaption();
  // Restored after the constructor's resize(760, 560), so a saved placement overrides that size.
  if (context_.settings) data::restoreFormPlacement(this, *context_.settings);
  WPRichText1_->textEdit()->setFocus();
}

// Ok, Cancel and reject all end here. A designer never shown saves nothing, so the stored
// placement is not overwritten with the constructor's size.
void TLetterDesign::done(int result) {
  if (context_.settings && activated_) data::saveFormPlacement(this, *context_.settings);
  QDialog::done(result);
}

// Any index outside the token list is ignored. The focus goes back to the editor so typing goes on
// at the caret after the marker.
void TLetterDesign::FieldClick(int index) {
  if (index < 0 || index >= mergeTokens().size()) return;
  QTextEdit* edit = WPRichText1_->textEdit();
  // The marker takes the attributes of the insertion point, so that the
  // merged value prints in the font the user chose there.
  edit->textCursor().insertText(markerFor(mergeTokens()[index]));
  InsertFieldCombo_->setCurrentIndex(index);
  edit->setFocus();
}

// The clone carries the wrap change, so the editor's own document and its display are untouched.
// The clone is freed when preview returns, so preview must not keep a reference to it.
void TLetterDesign::PreviewButtonClick() {
  if (!context_.preview) return;
  // The editor may show lines running on (word wrap off); the page wraps
  // them as printing does.
  const std::unique_ptr<QTextDocument> letter(WPRichText1_->document()->clone());
  QTextOption wrapping = letter->defaultTextOption();
  wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  letter->setDefaultTextOption(wrapping);
  context_.preview(*letter, WPRichText1_->pageLayout(), this);
}

// A disabled action fires no shortcut; the check also covers direct calls to this public method.
void TLetterDesign::mnuSpellClick() {
  if (!mnuSpell_->isEnabled()) return;
  TSpellCheckDialog dialog(WPRichText1_->textEdit(), context_.programFolder, *context_.ui,
                           context_.help, this);
  data::centerForm(&dialog, this);
  dialog.exec();
}

void TLetterDesign::Find1Click() {
  WPRichText1_->showFind();
}

void TLetterDesign::Replace1Click() {
  WPRichText1_->showReplace();
}

// The first file dialog opens in the program folder. After that, save, load and insert all open in
// the folder last picked.
QString TLetterDesign::rtfFolder() const {
  return lastRtfFolder_.isEmpty() ? context_.programFolder : lastRtfFolder_;
}

// Example: "notes" is saved as "notes.rtf", while "notes.txt" keeps its own extension. A failed
// open, a short write or a failed flush is reported with Qt's error text.
void TLetterDesign::SaveasRTF1Click() {
  QString path = context_.ui->saveFileName(QStringLiteral("Save as RTF"), rtfFolder(), kRtfFilter);
  if (path.isEmpty()) return;
  // A name typed without an extension gets the one the filter shows.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".rtf");
  // The folder is remembered even when the write later fails.
  lastRtfFolder_ = QFileInfo(path).absolutePath();
  QFile file(path);
  const QByteArray rtf = letterRtf();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(rtf) != rtf.size() ||
      !file.flush()) {
    context_.ui->infoBox(QStringLiteral("Unable to write ") + path + QStringLiteral(":\r\n") +
                         file.errorString());
  }
}

namespace {

// The bytes of an RTF file the user picked; false after telling why not.
bool readRtfFile(const QString& path, platform::Ui& ui, QByteArray* bytes) {
  // A file that cannot be opened is reported with the system's reason, and the caller stops.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ui.infoBox(QStringLiteral("Unable to open ") + path + QStringLiteral(":\r\n") +
               file.errorString());
    return false;
  }
  *bytes = file.readAll();
  return true;
}

}  // namespace

// The bytes are parsed twice: into a scratch document to test them, then into the editor. The
// editor takes the file's page when it has one, otherwise the default page.
void TLetterDesign::LoadRTF1Click() {
  const QString path =
      context_.ui->openFileName(QStringLiteral("Load RTF"), rtfFolder(), kRtfFilter);
  if (path.isEmpty()) return;
  lastRtfFolder_ = QFileInfo(path).absolutePath();
  QByteArray bytes;
  if (!readRtfFile(path, *context_.ui, &bytes)) return;
  // Read into a scratch document first: a file that cannot be read leaves
  // the letter as it was.
  QTextDocument scratch;
  const platform::RtfReadResult result = platform::readRtf(bytes, scratch);
  if (!result.ok) {
    context_.ui->infoBox(path + QStringLiteral(" is not a readable RTF file:\r\n") + result.error);
    return;
  }
  QTextDocument* doc = WPRichText1_->document();
  platform::readRtf(bytes, *doc);
  WPRichText1_->setPageLayout(result.hasPage ? result.page : platform::PageLayout());
}

// Checked on a scratch document like LoadRTF1Click, but the letter's page layout is kept. The
// cursor, as insertRtf leaves it, is put back into the editor.
void TLetterDesign::InsertRTF1Click() {
  const QString path =
      context_.ui->openFileName(QStringLiteral("Insert RTF"), rtfFolder(), kRtfFilter);
  if (path.isEmpty()) return;
  lastRtfFolder_ = QFileInfo(path).absolutePath();
  QByteArray bytes;
  if (!readRtfFile(path, *context_.ui, &bytes)) return;
  QTextDocument scratch;
  const platform::RtfReadResult check = platform::readRtf(bytes, scratch);
  if (!check.ok) {
    context_.ui->infoBox(path + QStringLiteral(" is not a readable RTF file:\r\n") + check.error);
    return;
  }
  QTextCursor at = WPRichText1_->textEdit()->textCursor();
  platform::insertRtf(bytes, at);
  WPRichText1_->textEdit()->setTextCursor(at);
}

// Nothing is inserted unless the user answers yes.
void TLetterDesign::InsertPageBreak1Click() {
  if (!context_.ui->yesNoBox(QStringLiteral("Insert a page break?"), QStringLiteral("PAGE BREAK")))
    return;
  WPRichText1_->insertPageBreak();
}

void TLetterDesign::Page1Click() {
  WPRichText1_->showPageSettings();
}

void TLetterDesign::Paragraph1Click() {
  WPRichText1_->showParagraphSettings();
}

// Flips the editor's wrap and brings the menu text in line with it.
void TLetterDesign::mnuWordWrapClick() {
  WPRichText1_->setWordWrap(!WPRichText1_->wordWrap());
  setWordWrapCaption();
}

void TLetterDesign::setWordWrapCaption() {
  mnuWordWrap_->setText(WPRichText1_->wordWrap() ? QStringLiteral("&Word Wrap is ON")
                                                 : QStringLiteral("&Word Wrap is OFF"));
}

// Starts the chooser on the stored default font; the chosen colour is not used. When pointSize is
// not positive, pointSizeF rounded to the nearest whole number is taken instead. Both the caption
// and the settings are refreshed even when the chooser is cancelled.
void TLetterDesign::mnuDefaultFontClick() {
  QFont font(font_.name);
  font.setPointSize(font_.size);
  font.setBold(font_.bold);
  font.setItalic(font_.italic);
  QColor color;
  if (context_.ui->chooseFont(&font, &color)) {
    font_.name = font.family();
    font_.size = font.pointSize() > 0 ? font.pointSize() : int(font.pointSizeF() + 0.5);
    font_.bold = font.bold();
    font_.italic = font.italic();
    SetDefaultFontNow();
  }
  SetDefaultFontCaption();
  SavePref();
}

// Without settings the struct's defaults stay.
void TLetterDesign::LoadPref() {
  if (context_.settings) font_ = readDefaultLetterFont(*context_.settings);
}

// Without settings nothing is written, and a failed write goes unreported here.
void TLetterDesign::SavePref() {
  if (context_.settings) writeDefaultLetterFont(*context_.settings, font_);
}

void TLetterDesign::SetDefaultFontCaption() {
  mnuDefaultFont_->setText(defaultFontCaption(font_));
}

// Applies the default font at the caret. In an empty document it also becomes the document's font
// and the first paragraph's character format, so text typed anywhere starts in it.
void TLetterDesign::SetDefaultFontNow() {
  QTextCharFormat f;
  f.setFontFamilies({font_.name});
  f.setFontPointSize(font_.size);
  f.setFontWeight(font_.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(font_.italic);
  QTextDocument* doc = WPRichText1_->document();
  if (doc->isEmpty()) {
    // Text that carries no font of its own (a new paragraph's) is in the
    // document's font: a letter not yet written takes the default font as
    // that too, and its RTF names no other.
    QFont base(font_.name);
    base.setPointSize(font_.size);
    base.setBold(font_.bold);
    base.setItalic(font_.italic);
    doc->setDefaultFont(base);
    QTextCursor(doc).setBlockCharFormat(f);
  }
  WPRichText1_->textEdit()->mergeCurrentCharFormat(f);
}

}  // namespace letters
