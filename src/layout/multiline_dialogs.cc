/*
 * Builds and runs the dialogs of the multi-line objects: one turns an AddressBlockOptions value
 * into check boxes and ZIP-placement radio buttons and back, the other turns a list of lines into
 * editor text and back. Each run function builds its dialog from the caller's value, under the
 * window parentOf gives for the Ui, and runs it modally. The dialog's widgets are read, through
 * options() or lines(), only after exec() returns Accepted, and only then is the caller's value
 * overwritten. Each dialog ends with the row okCancelHelp builds, tied to its own help context
 * number.
 */
#include "layout/multiline_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "layout/text_dialogs.h"

namespace layout {

// --- Address Label Layout ----------------------------------------------------

TAddressLabelLayoutDialog::TAddressLabelLayoutDialog(const AddressBlockOptions& o,
                                                     platform::Help* help, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Address Label Layout"));
  setWhatsThis(QStringLiteral("Chooses which lines of each record the address block prints."));
  // The object names are the property names the address label writes and reads (UseName, UseZip,
  // ...), so a box and its stored flag share one name; each box starts in the state the options
  // give.
  auto box = [this](const char* caption, const char* name, bool on, const char* whatsThis) {
    auto* b = new QCheckBox(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setChecked(on);
    b->setWhatsThis(QString::fromLatin1(whatsThis));
    return b;
  };
  name_ = box("&Name", "UseName", o.useName,
              "Prints the person's name: prefix, first name, middle initial and last name.");
  title_ = box("&Title", "UseTitle", o.useTitle, "Prints the person's title on its own line.");
  company_ = box("&Organization", "UseCompany", o.useCompany,
                 "Prints the organization's name on its own line.");
  street_ = box("Address &1", "UseStreet", o.useStreet, "Prints the first street address line.");
  street2_ =
      box("Address &2", "UseStreet2", o.useStreet2, "Prints the second street address line.");
  cityState_ = box("City + &State", "UseCityState", o.useCityState,
                   "Prints the line with the city and the state or province.");
  zip_ = box("&Zip/Postal code", "UseZip", o.useZip,
             "Prints the ZIP or postal code, in the place chosen on the right.");
  phone_ = box("&Phone #1", "UsePhone", o.usePhone, "Prints the first telephone number.");
  country_ = box("&Country", "UseCountry", o.useCountry, "Prints the country on its own line.");
  upperCase_ = box("&Uppercase", "UpperCase", o.upperCase,
                   "Prints the whole address in capital letters, as the post office prefers.");

  auto* lines = new QGroupBox(this);
  lines->setWhatsThis(
      QStringLiteral("Tick each line of the address the block prints. A line "
                     "that is empty in a record leaves no gap."));
  // The boxes are added in the same order as options() reads them back.
  auto* grid = new QVBoxLayout(lines);
  for (QCheckBox* b :
       {name_, title_, company_, street_, street2_, cityState_, zip_, phone_, country_, upperCase_})
    grid->addWidget(b);

  auto* places = new QGroupBox(this);
  places->setWhatsThis(QStringLiteral("Where the ZIP or postal code goes in the address."));
  auto* placeLayout = new QVBoxLayout(places);
  // The three arrays run in step, and index i stands for TZipFormatOptions value i; the names are
  // the ones the address label writes for ZipOptions.
  const char* captions[4] = {"&After state", "&Before city", "A&fter country", "B&efore country"};
  const char* names[4] = {"zoAfterState", "zoBeforeCity", "zoAfterCountry", "zoBeforeCountry"};
  const char* whatsThis[4] = {
      "Prints the code on the city line, after the state, as in the United States.",
      "Prints the code on the city line, in front of the city, as in much of Europe.",
      "Prints the code on the country line, after the country.",
      "Prints the code on the country line, in front of the country."};
  // The buttons share the group box as parent, so Qt keeps them mutually exclusive and at most one
  // is checked.
  for (int i = 0; i < 4; ++i) {
    zipPlaces_[i] = new QRadioButton(QString::fromLatin1(captions[i]), places);
    zipPlaces_[i]->setObjectName(QString::fromLatin1(names[i]));
    zipPlaces_[i]->setWhatsThis(QString::fromLatin1(whatsThis[i]));
    placeLayout->addWidget(zipPlaces_[i]);
  }
  // The cast indexes the array directly, so zipOptions must be one of the four values 0 to 3.
  zipPlaces_[static_cast<int>(o.zipOptions)]->setChecked(true);
  connect(zip_, &QCheckBox::toggled, this, [this] { zipToggled(); });
  // Called once by hand so that the placement buttons start disabled when the ZIP box starts
  // unticked; toggled only reports later changes.
  zipToggled();

  auto* columns = new QGridLayout;
  columns->addWidget(lines, 0, 0);
  columns->addWidget(places, 0, 1, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(okCancelHelp(this, help, kHelpAddressLabelLayout));
}

void TAddressLabelLayoutDialog::zipToggled() {
  // Where the ZIP goes matters only while the ZIP is printed.
  for (QRadioButton* r : zipPlaces_) r->setEnabled(zip_->isChecked());
}

AddressBlockOptions TAddressLabelLayoutDialog::options() const {
  AddressBlockOptions o;
  o.useName = name_->isChecked();
  o.useTitle = title_->isChecked();
  o.useCompany = company_->isChecked();
  o.useStreet = street_->isChecked();
  o.useStreet2 = street2_->isChecked();
  o.useCityState = cityState_->isChecked();
  o.useZip = zip_->isChecked();
  o.usePhone = phone_->isChecked();
  o.useCountry = country_->isChecked();
  o.upperCase = upperCase_->isChecked();
  // A disabled button keeps its check, so the chosen placement survives while the ZIP is off; if
  // no button were checked, zipOptions would keep the default of a fresh AddressBlockOptions.
  for (int i = 0; i < 4; ++i) {
    if (zipPlaces_[i]->isChecked()) o.zipOptions = static_cast<TZipFormatOptions>(i);
  }
  return o;
}

bool runAddressLabelLayoutDialog(AddressBlockOptions* options, platform::Ui* ui,
                                 platform::Help* help) {
  // The dialog lives on the stack for the one run; options must point to a value, since it is read
  // before the dialog opens.
  TAddressLabelLayoutDialog dialog(*options, help, parentOf(ui));
  if (dialog.exec() != QDialog::Accepted) return false;
  *options = dialog.options();
  return true;
}

// --- Multi-line Text Editor --------------------------------------------------

TMultiLineTextEditorDialog::TMultiLineTextEditorDialog(const QStringList& lines, const QFont& font,
                                                       platform::Help* help, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Multi-line Text Editor"));
  edit_ = new QPlainTextEdit(this);
  setWhatsThis(QStringLiteral("Changes the lines of text the object prints."));
  edit_->setObjectName("Lines");
  edit_->setWhatsThis(QStringLiteral(
      "The lines the object prints, one line here for each line on the label or page. Press "
      "Enter to start a new line, then Ok to keep them."));
  edit_->setFont(font);
  // One line of the editor is one line of the object.
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Joining with LF gives one editor line per list entry: ["a", "b"] shows as two lines, and an
  // empty list as an empty editor.
  edit_->setPlainText(lines.join(QLatin1Char('\n')));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addWidget(okCancelHelp(this, help, kHelpMultiLineTextEditor));
  resize(420, 260);
}

QStringList TMultiLineTextEditorDialog::lines() const {
  const QString text = edit_->toPlainText();
  // Empty text gives no lines at all rather than one empty line.
  if (text.isEmpty()) return {};
  QStringList out = text.split(QLatin1Char('\n'));
  // Only one trailing empty piece is dropped: "a\nb\n" gives ["a", "b"], "a\n\n" gives ["a", ""],
  // and "\n" gives [""], so a lone blank line is kept.
  if (out.size() > 1 && out.last().isEmpty()) out.removeLast();
  return out;
}

bool runMultiLineTextEditor(QStringList* lines, const QFont& font, platform::Ui* ui,
                            platform::Help* help) {
  // As for the address layout, lines must point to a list, and it is replaced only on Ok.
  TMultiLineTextEditorDialog dialog(*lines, font, help, parentOf(ui));
  if (dialog.exec() != QDialog::Accepted) return false;
  *lines = dialog.lines();
  return true;
}

}  // namespace layout
