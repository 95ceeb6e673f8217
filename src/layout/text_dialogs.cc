/*
 * Builds the modal dialogs that edit text objects, and the run functions that open each one over
 * the UI's window and write the result back only when the user presses Ok. No dialog works on the
 * object itself. The 3D effects dialog edits a private TGPLabel sample that a preview paints live,
 * and the symbol selector keeps its own font. The other dialogs read their widgets after exec
 * returns. okCancelHelp gives every dialog the same button row, with Help and F1 opening the
 * dialog's help context.
 */
#include "layout/text_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "layout/symbol_fonts.h"
#include "layout/text_objects.h"
#include "platform/help.h"
#include "platform/ui.h"
#include "xbase/codepage.h"

namespace layout {

// Both the Help button and F1 call showHelp. With a null help they do nothing, so a dialog still
// works without a help system. Ok is the default button, so Enter accepts. All buttons and the
// shortcut are parented to the dialog and die with it.
QDialogButtonBox* okCancelHelp(QDialog* dialog, platform::Help* help, int context) {
  auto* box = new QDialogButtonBox(dialog);
  QPushButton* ok = box->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  ok->setWhatsThis(QStringLiteral("Closes the window and gives the object what you chose here."));
  QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName("CancelButton");
  cancel->setWhatsThis(QStringLiteral("Closes the window and leaves the object as it was."));
  QPushButton* helpButton = box->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
  helpButton->setObjectName("HelpButton");
  helpButton->setWhatsThis(QStringLiteral("Opens the help page about this window."));
  auto showHelp = [help, context] {
    if (help) help->showContext(context);
  };
  QObject::connect(helpButton, &QPushButton::clicked, dialog, showHelp);
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_F1), dialog), &QShortcut::activated, dialog,
                   showHelp);
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}

// With no UI the dialogs open as top-level windows with no parent.
QWidget* parentOf(platform::Ui* ui) {
  return ui ? ui->parentWindow() : nullptr;
}

namespace {

// Paints a label model as the surface would, at its own corner.
class SamplePreview : public QWidget {
 public:
  // The preview keeps only a reference, so the label must stay alive for as long as the preview
  // paints; the dialog that creates it owns the label.
  SamplePreview(TGPLabel& label, QWidget* parent) : QWidget(parent), label_(label) {
    setMinimumSize(220, 70);
  }

 protected:
  // Each paint fits the label to the widget, less an 8-pixel margin. At the 220 by 70 minimum this
  // gives bounds 8, 8, 204 by 54. The label's own layout may then shrink that box to its text.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    label_.setBounds(8, 8, width() - 16, height() - 16);
    label_.paint(p);
  }

 private:
  TGPLabel& label_;
};

// The new combo has no parent; the layout that receives it takes ownership. current must be a
// valid index into items, or the combo shows nothing selected.
QComboBox* choices(const QStringList& items, int current, const QString& name,
                   const QString& whatsThis) {
  auto* combo = new QComboBox;
  combo->addItems(items);
  combo->setCurrentIndex(current);
  combo->setObjectName(name);
  combo->setWhatsThis(whatsThis);
  return combo;
}

// Entries "0" to "10", so an entry's index is its depth and needs no conversion back.
QStringList depths() {
  QStringList out;
  for (int i = 0; i <= 10; ++i) out << QString::number(i);
  return out;
}

}  // namespace

// --- Text 3D Effects ---------------------------------------------------------

TText3DEffectsDialog::TText3DEffectsDialog(const TGBaseLabel& source, platform::Ui* ui,
                                           platform::Help* help, QWidget* parent)
    : QDialog(parent), ui_(ui), sample_(std::make_unique<TGPLabel>()) {
  // The sample takes only the source's font and effect settings, under its own caption "Sample".
  // Alignment, angle and background stay at the sample's defaults.
  setWindowTitle(QStringLiteral("Text 3D Effects"));
  TGPLabel& s = *sample_;
  s.setCaption(QStringLiteral("Sample"));
  s.setFont(source.font());
  s.setDepthShadow(source.depthShadow());
  s.setDepthHighlight(source.depthHighlight());
  s.setDirectionShadow(source.directionShadow());
  s.setDirectionHighlight(source.directionHighlight());
  s.setColorShadow(source.colorShadow());
  s.setColorHighlight(source.colorHighlight());

  setWhatsThis(
      QStringLiteral("Gives the text a shadow, a highlight, or both, so that it seems "
                     "to stand out from the page or to be pressed into it."));
  preview_ = new SamplePreview(s, this);
  preview_->setObjectName("Sample");
  preview_->setWhatsThis(
      QStringLiteral("A sample of the text with the effects chosen below. It "
                     "changes as soon as you change a setting."));
  auto* form = new QFormLayout;
  // The entries follow the direction enumeration's value order: none, right, left, the two
  // diagonals, straight. A row index therefore casts directly to the enumeration, both here and in
  // the change handler below.
  auto* shadowDirection = choices({"None", "Right", "Left", "Lower Right", "Lower Left", "Down"},
                                  static_cast<int>(s.directionShadow()), "ShadowDirection",
                                  QStringLiteral("The side on which the text casts its shadow. "
                                                 "None prints no shadow."));
  // A stored depth outside 0 to 10 shows as the nearest end, for example 14 shows as 10. The
  // sample keeps 14 until the user picks another entry.
  auto* shadowDepth =
      choices(depths(), qBound(0, s.depthShadow(), 10), "ShadowDepth",
              QStringLiteral("How far, in screen dots, the shadow lies from the text. "
                             "0 prints no shadow."));
  auto* highlightDepth =
      choices(depths(), qBound(0, s.depthHighlight(), 10), "HighlightDepth",
              QStringLiteral("How far, in screen dots, the highlight lies from the text. "
                             "0 prints no highlight."));
  auto* highlightDirection =
      choices({"None", "Right", "Left", "Upper Right", "Upper Left", "Up"},
              static_cast<int>(s.directionHighlight()), "HighlightDirection",
              QStringLiteral("The side on which a lighter copy of the text shows, as if light "
                             "fell on it from there. None prints no highlight."));
  form->addRow(QStringLiteral("Shadow Direction"), shadowDirection);
  form->addRow(QStringLiteral("Shadow Depth"), shadowDepth);
  form->addRow(QStringLiteral("Highlight Depth"), highlightDepth);
  form->addRow(QStringLiteral("Highlight Direction"), highlightDirection);
  // Every change goes to the sample at once and repaints the preview; the object itself changes
  // only through copyTo.
  auto refresh = [this] { preview_->update(); };
  connect(shadowDirection, &QComboBox::currentIndexChanged, this, [this, refresh](int i) {
    sample_->setDirectionShadow(static_cast<TShadowDirection>(i));
    refresh();
  });
  connect(shadowDepth, &QComboBox::currentIndexChanged, this, [this, refresh](int i) {
    sample_->setDepthShadow(i);
    refresh();
  });
  connect(highlightDepth, &QComboBox::currentIndexChanged, this, [this, refresh](int i) {
    sample_->setDepthHighlight(i);
    refresh();
  });
  connect(highlightDirection, &QComboBox::currentIndexChanged, this, [this, refresh](int i) {
    sample_->setDirectionHighlight(static_cast<THighlightDirection>(i));
    refresh();
  });
  auto* colors = new QHBoxLayout;
  const char* captions[3] = {"Shadow Color", "Highlight Color", "Font Color"};
  const char* names[3] = {"ShadowColor", "HighlightColor", "FontColor"};
  const char* whatsThis[3] = {"Opens the colour window to choose the colour of the shadow.",
                              "Opens the colour window to choose the colour of the highlight.",
                              "Opens the colour window to choose the colour of the text itself."};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(QString::fromLatin1(captions[i]), this);
    b->setObjectName(names[i]);
    b->setWhatsThis(QString::fromLatin1(whatsThis[i]));
    // The loop index picks the colour: 0 is the shadow, 1 the highlight, 2 the font. pickColor
    // decodes the same numbering.
    connect(b, &QPushButton::clicked, this, [this, i] { pickColor(i); });
    colors->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(preview_);
  layout->addLayout(form);
  layout->addLayout(colors);
  layout->addWidget(okCancelHelp(this, help, kHelp3DEffects));
}

TText3DEffectsDialog::~TText3DEffectsDialog() = default;

// Needs a UI to show the colour chooser; without one, or when the user cancels, the sample keeps
// its colour. The font colour lives inside LayoutFont, so it is changed on a copy of the font and
// set whole, and setFont's equality check then notices the change.
void TText3DEffectsDialog::pickColor(int which) {
  if (!ui_) return;
  TGPLabel& s = *sample_;
  QColor c = toQColor(which == 0   ? s.colorShadow()
                      : which == 1 ? s.colorHighlight()
                                   : s.font().color);
  if (!ui_->chooseColor(&c)) return;
  if (which == 0) {
    s.setColorShadow(fromQColor(c));
  } else if (which == 1) {
    s.setColorHighlight(fromQColor(c));
  } else {
    LayoutFont f = s.font();
    f.color = fromQColor(c);
    s.setFont(f);
  }
  preview_->update();
}

// Copies the font as well as the effects, so a font colour picked here reaches the object together
// with the rest of the sample's font.
void TText3DEffectsDialog::copyTo(TGBaseLabel& t) const {
  const TGPLabel& s = *sample_;
  t.setFont(s.font());
  t.setDepthShadow(s.depthShadow());
  t.setDepthHighlight(s.depthHighlight());
  t.setDirectionShadow(s.directionShadow());
  t.setDirectionHighlight(s.directionHighlight());
  t.setColorShadow(s.colorShadow());
  t.setColorHighlight(s.colorHighlight());
}

// The label changes only on Ok; Cancel, Esc or closing the window return false and leave it as it
// was.
bool runText3DEffectsDialog(TGBaseLabel& label, platform::Ui* ui, platform::Help* help) {
  TText3DEffectsDialog dialog(label, ui, help, parentOf(ui));
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.copyTo(label);
  return true;
}

// --- Select Field ------------------------------------------------------------------

TSelectFieldDialog::TSelectFieldDialog(const QStringList& fields, const QString& current,
                                       platform::Help* help, QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("Select Field"));
  setWhatsThis(
      QStringLiteral("Chooses the field of the address file whose value the object "
                     "prints."));
  list_->setObjectName("FieldList");
  list_->setWhatsThis(QStringLiteral(
      "The fields of the address file. Click the one to print and press Ok, or double-click it. "
      "Each label or page then shows that field's value from its own record."));
  list_->addItems(fields);
  // An exact, case-sensitive match selects the current field. If current is not in the list, the
  // first row is selected. An empty list has no current row, so chosen() returns an empty string.
  const int at = fields.indexOf(current);
  if (!fields.isEmpty()) list_->setCurrentRow(at >= 0 ? at : 0);
  // A double-click accepts with the clicked item, because the click has already made it current.
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(okCancelHelp(this, help, kHelpSelectField));
}

QString TSelectFieldDialog::chosen() const {
  const QListWidgetItem* item = list_->currentItem();
  return item ? item->text() : QString();
}

// chosen must not be null: its value selects the starting row, and it is overwritten only on Ok
// with a non-empty choice. Pressing Ok on an empty field list returns false.
bool runSelectFieldDialog(const QStringList& fields, QString* chosen, platform::Ui* ui,
                          platform::Help* help) {
  TSelectFieldDialog dialog(fields, *chosen, help, parentOf(ui));
  if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty()) return false;
  *chosen = dialog.chosen();
  return true;
}

// --- Counter --------------------------------------------------------------------------

// --- Text ---------------------------------------------------------------------------

TTextDialog::TTextDialog(const QString& text, platform::Help* help, QWidget* parent)
    : QDialog(parent), edit_(new QLineEdit(text, this)) {
  setWindowTitle(QStringLiteral("Text"));
  setWhatsThis(QStringLiteral("Changes the words the text object prints."));
  edit_->setObjectName("TextEdit");
  edit_->setWhatsThis(
      QStringLiteral("The words the object prints, on one line. Type over them "
                     "and press Ok; every label or page prints the same words."));
  // The whole old text starts selected, so typing replaces it.
  edit_->selectAll();
  auto* prompt = new QLabel(QStringLiteral("Enter Text"), this);
  prompt->setBuddy(edit_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(edit_);
  layout->addWidget(okCancelHelp(this, help, kHelpText));
  setMinimumWidth(320);
}

QString TTextDialog::text() const {
  return edit_->text();
}

// text must not be null. It seeds the edit and receives the edited line only on Ok.
bool runTextDialog(QString* text, platform::Ui* ui, platform::Help* help) {
  TTextDialog dialog(*text, help, parentOf(ui));
  if (dialog.exec() != QDialog::Accepted) return false;
  *text = dialog.text();
  return true;
}

TCounterDialog::TCounterDialog(const TGCounterLabel& counter, platform::Help* help, QWidget* parent)
    : QDialog(parent),
      start_(new QSpinBox(this)),
      repeat_(new QSpinBox(this)),
      before_(new QLineEdit(counter.textBefore(), this)),
      after_(new QLineEdit(counter.textAfter(), this)),
      zeros_(new QSpinBox(this)) {
  setWindowTitle(QStringLiteral("Counter"));
  setWhatsThis(
      QStringLiteral("A counter prints a number that goes up by one from label to "
                     "label, for example to number tickets or name tags."));
  start_->setObjectName("StartingNumber");
  start_->setWhatsThis(QStringLiteral("The number the first label prints."));
  // Any int is allowed as a start, including negatives, which the counter prints with a leading
  // minus.
  start_->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  start_->setValue(counter.startingNumber());
  repeat_->setObjectName("RepeatEach");
  repeat_->setWhatsThis(QStringLiteral(
      "How many labels in a row print the same number before it goes up by one. With 2, the "
      "labels print 1, 1, 2, 2, 3, 3 and so on."));
  repeat_->setRange(1, 999);
  // Values stored outside the spin boxes' ranges are clamped for display, and apply writes the
  // clamped values back. A stored 0 repeat shows and saves as 1; 12 leading zeros become 9.
  repeat_->setValue(qBound(1, counter.repeatEach(), 999));
  before_->setObjectName("TextBefore");
  before_->setWhatsThis(
      QStringLiteral("Words printed just in front of the number, for example "
                     "\"No. \". Leave it empty to print the number alone."));
  after_->setObjectName("TextAfter");
  after_->setWhatsThis(
      QStringLiteral("Words printed just after the number. Leave it empty to "
                     "print nothing after it."));
  zeros_->setObjectName("LeadingZeros");
  zeros_->setWhatsThis(QStringLiteral(
      "Fills the number with zeros in front up to this many digits: with 4, 7 prints as 0007. "
      "0 prints the number as it is."));
  zeros_->setRange(0, 9);
  zeros_->setValue(qBound(0, counter.leadingZeros(), 9));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Starting Number"), start_);
  form->addRow(QStringLiteral("Repeat number for #of  labels?"), repeat_);
  form->addRow(QStringLiteral("Text  before"), before_);
  form->addRow(QStringLiteral("Text after"), after_);
  auto* zeros = new QHBoxLayout;
  zeros->addWidget(new QLabel(QStringLiteral("Leading zeros to "), this));
  zeros->addWidget(zeros_);
  zeros->addWidget(new QLabel(QStringLiteral(" digits"), this));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(zeros);
  layout->addWidget(okCancelHelp(this, help, kHelpCounter));
}

// Passes all five settings in one call, so the counter can rebuild its caption and size once.
void TCounterDialog::apply(TGCounterLabel& counter) const {
  counter.applySettings(start_->value(), repeat_->value(), before_->text(), after_->text(),
                        zeros_->value());
}

bool runCounterDialog(TGCounterLabel& counter, platform::Ui* ui, platform::Help* help) {
  TCounterDialog dialog(counter, help, parentOf(ui));
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.apply(counter);
  return true;
}

// --- Symbol Selector ---------------------------------------------------------------------

TSymbolSelector::TSymbolSelector(const TGSymbolLabel& symbol, platform::Ui* ui,
                                 platform::Help* help, QWidget* parent)
    : QDialog(parent),
      ui_(ui),
      font_(symbol.font()),
      list_(new QListWidget(this)),
      fontButton_(new QPushButton(this)) {
  setWindowTitle(QStringLiteral("Symbol Selector"));
  setWhatsThis(
      QStringLiteral("Chooses the symbol, a single character of a font, that the "
                     "object prints."));
  list_->setObjectName("SymbolList");
  list_->setWhatsThis(QStringLiteral(
      "Every character of the chosen font. Click the one to print and press Ok, or double-click "
      "it."));
  // An icon-mode grid that wraps, so the number of columns follows the cell width that fitColumns
  // sets.
  list_->setViewMode(QListView::IconMode);
  list_->setMovement(QListView::Static);
  list_->setResizeMode(QListView::Adjust);
  list_->setWrapping(true);
  // Always there, so that the columns' width does not change with the
  // number of rows.
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setUniformItemSizes(true);
  // A wide picture shows whole (clipped at worst), never as "...".
  list_->setTextElideMode(Qt::ElideNone);
  // One row per code from 32 to 255, 224 rows in all, so a code's row is always code minus 32.
  // Each row keeps the Windows-1252 character of its code in UserRole; the picture it shows is
  // derived from that in setChosenFont.
  const xbase::CodePage& cp = xbase::CodePage::windows1252();
  for (int code = 32; code <= 255; ++code) {
    const char byte = static_cast<char>(code);
    auto* item = new QListWidgetItem(list_);
    item->setData(Qt::UserRole, QString::fromStdString(cp.decode(std::string_view(&byte, 1))));
    item->setTextAlignment(Qt::AlignCenter);
  }
  const QString current = symbol.caption();
  int index = 0;
  // The current caption's first character is mapped back to its code to preselect its row, for
  // example a caption "A" encodes to 65 and selects row 33. An empty caption, or one that cannot
  // be encoded, selects row 0, code 32.
  if (!current.isEmpty()) {
    std::string bytes;
    if (cp.encode(current.left(1).toStdString(), &bytes) && !bytes.empty())
      index = qBound(0, static_cast<unsigned char>(bytes[0]) - 32, 223);
  }
  list_->setCurrentRow(index);
  fontButton_->setObjectName("FontButton");
  fontButton_->setWhatsThis(QStringLiteral(
      "Shows the font of the symbols. Click it to choose another font, size or colour; picture "
      "fonts such as Wingdings hold many useful symbols."));
  connect(fontButton_, &QPushButton::clicked, this, &TSymbolSelector::chooseFont);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(fontButton_);
  layout->addWidget(okCancelHelp(this, help, kHelpSymbolSelector));
  // setChosenFont runs last, after every item exists, because it rewrites each item's text and
  // needs the button to be in place.
  resize(520, 420);
  setChosenFont(font_);
}

// Fewer columns for bigger fonts, so the pictures have room. For example 24 points gives 8
// columns. Sizes outside 6 to 72, such as 5 or 80, get a single column.
int TSymbolSelector::columnsFor(int points) {
  if (points >= 6 && points <= 10) return 14;
  if (points >= 11 && points <= 20) return 10;
  if (points >= 21 && points <= 30) return 8;
  if (points >= 31 && points <= 40) return 6;
  if (points >= 41 && points <= 50) return 4;
  if (points >= 51 && points <= 60) return 3;
  if (points >= 61 && points <= 72) return 2;
  return 1;
}

// Italic takes precedence over bold, so a bold italic font reads only "Italic ". The text keeps a
// trailing space, as in "WingDings, 24pt ".
QString TSymbolSelector::fontButtonText(const LayoutFont& f) {
  QString text = f.name + ", " + QString::number(f.size) + "pt ";
  if (f.italic) {
    text += "Italic ";
  } else if (f.bold) {
    text += "Bold ";
  }
  return text;
}

// Switching between a symbol font and a plain one changes the pictures shown, while the characters
// kept in UserRole, and so the code chosen, stay the same.
void TSymbolSelector::setChosenFont(const LayoutFont& f) {
  font_ = f;
  // The list keeps its own size; name, colour and style follow the font.
  QFont shown = f.toQFont();
  shown.setFamilies({drawingFamily(f.name)});
  shown.setPixelSize(24);
  list_->setFont(shown);
  QPalette pal = list_->palette();
  pal.setColor(QPalette::Text, toQColor(f.color));
  list_->setPalette(pal);
  for (int i = 0; i < list_->count(); ++i) {
    QListWidgetItem* item = list_->item(i);
    item->setText(drawingText(f.name, item->data(Qt::UserRole).toString()));
  }
  fontButton_->setText(fontButtonText(f));
  fitColumns();
}

// A viewport 401 pixels wide with 8 columns gives cells (401 - 1) / 8 = 50 pixels wide. Cells are
// never narrower than 8 pixels, and their height is fixed at 36.
void TSymbolSelector::fitColumns() {
  // The cells share the list's width, however wide the window is.
  const int columns = columnsFor(font_.size);
  const int cell = std::max(8, (list_->viewport()->width() - 1) / columns);
  list_->setGridSize(QSize(cell, 36));
}

void TSymbolSelector::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  fitColumns();
}

// The viewport's width is known only once the dialog is shown, so the grid is fitted again here
// and the current symbol is scrolled into view.
void TSymbolSelector::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  fitColumns();
  list_->scrollToItem(list_->currentItem());
}

// The chosen font replaces the list's font only when a UI exists and the user confirms; otherwise
// nothing changes.
void TSymbolSelector::chooseFont() {
  LayoutFont f = font_;
  f.pitch = FontPitch::fpDefault;  // the symbol font takes the dialog's choice whole
  if (chooseLayoutFont(ui_, &f)) setChosenFont(f);
}

// Returns the Windows-1252 character kept for the row, not the picture shown, so the label stores
// the font's code.
QString TSymbolSelector::chosenCharacter() const {
  const QListWidgetItem* item = list_->currentItem();
  return item ? item->data(Qt::UserRole).toString() : QString();
}

// The font is set before the caption, and fitSymbol runs last, so the label's size follows both
// the new font and the new symbol.
bool runSymbolSelector(TGSymbolLabel& symbol, platform::Ui* ui, platform::Help* help) {
  TSymbolSelector dialog(symbol, ui, help, parentOf(ui));
  if (dialog.exec() != QDialog::Accepted) return false;
  symbol.setFont(dialog.chosenFont());
  symbol.setCaption(dialog.chosenCharacter());
  symbol.fitSymbol();
  return true;
}

}  // namespace layout
