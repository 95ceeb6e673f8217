/*
 * Builds the Preferences dialog from three static box tables and writes its choices back to
 * [Adding]. The constructor makes one check box per table entry: the adding boxes directly, the
 * carry and skip boxes through group(). All of them are kept in boxes_ by settings key and ticked
 * from the settings. accept() walks preferenceKeys(), takes each value from boxes_ or the country
 * editor, and writes them all in one call. The dialog closes only when that write succeeds.
 */
#include "mainwindow/preferences_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace mainwindow {

namespace {

// Every key the dialog reads or writes lives in this section.
const char kSection[] = "Adding";
const char kDefaultCountryKey[] = "DefaultCountry";

// Fills in a skip box's "What's this?" text. For "e-mail" it reads "Ticked: when you add or edit a
// record, Tab passes over the e-mail box. You can still click it."
QString skipText(const char* what) {
  return QString(
             "Ticked: when you add or edit a record, Tab passes over the %1 box. You can "
             "still click it.")
      .arg(QString::fromLatin1(what));
}

}  // namespace

// The tables are built on first use and shared by the dialog and preferenceKeys(), so every
// written key has a box made from the same entry.
const QList<PreferenceBox>& addingBoxes() {
  static const QList<PreferenceBox> boxes = {
      {"PlugDate", "Enter today's date in the date field",
       "Ticked: every new record starts with today's date."},
      {"PlugCityState", "Automatically insert city and state/province",
       "Ticked: when you type a ZIP or postal code that another record already has, the city "
       "and state or province are filled in from that record."},
      {"AutoDupCheck", "Automatically check for duplicate names",
       "Ticked: Add first asks for the last and first name and warns you when a record with "
       "that name exists."},
  };
  return boxes;
}

const QList<PreferenceBox>& carryBoxes() {
  static const QList<PreferenceBox> boxes = {
      {"CarryOrg", "Organization",
       "Ticked: a new record starts with the organization of the "
       "record that was current."},
      {"CarrySA1", "Address 1",
       "Ticked: a new record starts with the first address line of "
       "the record that was current."},
      {"CarrySA2", "Address 2",
       "Ticked: a new record starts with the second address line of "
       "the record that was current."},
      {"CarryCity", "City",
       "Ticked: a new record starts with the city of the record that was current."},
      {"CarryState", "State/Province",
       "Ticked: a new record starts with the state or province "
       "of the record that was current."},
      {"CarryZip", "Zip/Postal Code",
       "Ticked: a new record starts with the ZIP or postal code "
       "of the record that was current."},
      {"CarryCountry", "Country",
       "Ticked: a new record starts with the country of the record that was current."},
  };
  return boxes;
}

// Listed in the order they fill the three columns. The keys keep their mixed capitals, such as
// Skiptitle, as the settings file spells them.
const QList<PreferenceBox>& skipBoxes() {
  // Their "What's this?" texts are made from what each box holds.
  static const QList<PreferenceBox> boxes = {
      {"SkipOrganization", "Organization", "organization"},
      {"SkipPhone1", "Phone #1", "first phone number"},
      {"SkipEmail", "E-Mail", "e-mail"},
      {"SkipState", "State/Province", "state or province"},
      {"SkipZip", "Zip/Postal Code", "ZIP or postal code"},
      {"SkipCountry", "Country", "country"},
      {"SkipAddress2", "Address 2", "second address line"},
      {"SkipLastName", "Last Name", "last name"},
      {"SkipMiddleInitial", "Middle Initial", "middle initial"},
      {"SkipfirstName", "First Name", "first name"},
      {"Skiptitle", "Title", "title"},
      {"SkipPhone2", "Phone #2", "second phone number"},
      {"SkipFax", "Fax", "fax number"},
      {"SkipCodes", "Codes", "codes"},
      {"SkipPrefix", "Prefix", "prefix"},
      {"SkipComments1", "Comments #1", "first comment"},
      {"SkipDate", "Date", "date"},
      {"Skipcomments2", "Comments #2", "second comment"},
  };
  return boxes;
}

// Adding keys, then DefaultCountry, then the carry keys and the skip keys: 3 + 1 + 7 + 18 gives
// the 29 keys.
QStringList preferenceKeys() {
  QStringList keys;
  for (const PreferenceBox& b : addingBoxes()) keys << b.key;
  keys << kDefaultCountryKey;
  for (const PreferenceBox& b : carryBoxes()) keys << b.key;
  for (const PreferenceBox& b : skipBoxes()) keys << b.key;
  return keys;
}

TPreferences::TPreferences(const data::Settings& settings, platform::Ui& ui, platform::Help& help,
                           QWidget* parent)
    : QDialog(parent), settings_(settings), ui_(ui), help_(help) {
  setObjectName("TPreferences");
  setWindowTitle("Preferences");
  setWhatsThis(
      "How new records are entered: values filled in for you, fields carried over "
      "from the current record, and the boxes Tab skips.");

  // The first group holds its three boxes and the default country.
  auto* adding = new QGroupBox(" When adding new records", this);
  adding->setObjectName("AddingGroup");
  adding->setWhatsThis("What Quillpost fills in for you when you add a record.");
  auto* addingLayout = new QVBoxLayout(adding);
  for (const PreferenceBox& b : addingBoxes()) {
    auto* check = new QCheckBox(QString::fromLatin1(b.caption), adding);
    check->setObjectName(QString::fromLatin1(b.key) + "Check");
    check->setWhatsThis(QString::fromLatin1(b.whatsThis));
    // Keyed by the settings key, so accept() and box() find each check box under the same name it
    // is stored and read with.
    boxes_[b.key] = check;
    addingLayout->addWidget(check);
  }
  auto* countryLabel = new QLabel("Default Country Name", adding);
  country_ = new QLineEdit(adding);
  country_->setObjectName("DefaultCountryEdit");
  // Caps the typed country at 30 characters; accept() also trims surrounding spaces.
  country_->setMaxLength(kDefaultCountryMaxLength);
  country_->setWhatsThis(
      "The country every new record starts with. Leave it empty for none. A country carried "
      "forward from the current record takes its place.");
  countryLabel->setBuddy(country_);
  auto* countryRow = new QHBoxLayout;
  countryRow->addWidget(countryLabel);
  countryRow->addWidget(country_, 1);
  addingLayout->addLayout(countryRow);

  // Two columns, so the seven carry boxes fall into four rows. Organization to City fill the first
  // column and the rest fill the second.
  QWidget* carry = group("Carry forward the following fields:", carryBoxes(), 2, false);
  carry->setObjectName("CarryGroup");
  carry->setWhatsThis(
      "The fields a new record takes from the record that was current when "
      "you pressed Add.");
  // Three columns of six. skip=true makes group() build each box's help text with skipText(). Both
  // groups must exist before the settings are read below, since that loop ticks only boxes already
  // in boxes_.
  QWidget* skip = group("Skip through the following fields:", skipBoxes(), 3, true);
  skip->setObjectName("SkipGroup");
  skip->setWhatsThis("The boxes the Tab key passes over while you add or edit a record.");

  // Missing keys read as unticked and empty.
  for (auto it = boxes_.begin(); it != boxes_.end(); ++it)
    it.value()->setChecked(settings_.readBool(kSection, it.key(), false));
  country_->setText(settings_.readString(kSection, kDefaultCountryKey));

  auto* mouseHelp = new QToolButton(this);
  mouseHelp->setObjectName("MouseHelpButton");
  mouseHelp->setText("?");
  mouseHelp->setToolTip("What's this?");
  mouseHelp->setWhatsThis("Click here, then on any control, to read what it does.");
  auto* ok = new QPushButton("Ok", this);
  ok->setObjectName("OkButton");
  // Enter presses Ok unless another button has focus, and Ok writes the settings.
  ok->setDefault(true);
  ok->setWhatsThis("Keeps these preferences and closes the window.");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setWhatsThis("Closes the window without changing anything.");
  auto* helpButton = new QPushButton("&Help", this);
  helpButton->setObjectName("HelpButton");
  helpButton->setWhatsThis("Opens the help page about this window.");

  // Puts the pointer in "What's this?" mode; the next click on a control shows the text set on it.
  connect(mouseHelp, &QToolButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
  connect(ok, &QPushButton::clicked, this, &TPreferences::accept);
  connect(cancel, &QPushButton::clicked, this, &TPreferences::reject);
  connect(helpButton, &QPushButton::clicked, this,
          [this] { help_.showContext(kPreferencesHelpContext); });
  // F1 opens the same help page as the Help button.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { help_.showContext(kPreferencesHelpContext); });

  // The adding and carry groups stack on the left, with stretch below them. The skip group takes
  // the remaining width on the right, above the button row.
  auto* left = new QVBoxLayout;
  left->addWidget(adding);
  left->addWidget(carry);
  left->addStretch();
  auto* groups = new QHBoxLayout;
  groups->addLayout(left);
  groups->addWidget(skip, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(mouseHelp);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(helpButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addLayout(buttons);
}

// Makes one titled group of check boxes and registers each box in boxes_. The caller sets the
// group's object name and help text.
QWidget* TPreferences::group(const QString& title, const QList<PreferenceBox>& boxes, int columns,
                             bool skip) {
  auto* g = new QGroupBox(title, this);
  auto* grid = new QGridLayout(g);
  // Filled down each column, so Tab walks the boxes in the order listed.
  const int rows = (int(boxes.size()) + columns - 1) / columns;
  // With rows = ceil(count / columns), box i goes to row i % rows and column i / rows. For 18 skip
  // boxes in 3 columns, rows is 6 and box 7 lands in row 1, column 1.
  for (int i = 0; i < boxes.size(); ++i) {
    const PreferenceBox& b = boxes[i];
    auto* check = new QCheckBox(QString::fromLatin1(b.caption), g);
    check->setObjectName(QString::fromLatin1(b.key) + "Check");
    check->setWhatsThis(skip ? skipText(b.whatsThis) : QString::fromLatin1(b.whatsThis));
    boxes_[b.key] = check;
    grid->addWidget(check, i % rows, i / rows);
  }
  return g;
}

// Builds all 29 key/value pairs first and hands them to writeValues in one call.
void TPreferences::accept() {
  QList<data::Settings::KeyValue> values;
  for (const QString& key : preferenceKeys()) {
    if (key == kDefaultCountryKey) {
      // The country is stored without surrounding spaces; an empty box stores an empty value.
      values.append({key, country_->text().trimmed()});
    } else {
      // Check boxes are stored as "1" or "0". Every key here other than the country has a box made
      // in the constructor, so the lookup always finds one.
      values.append({key, boxes_[key]->isChecked() ? "1" : "0"});
    }
  }
  // On a failed write the user sees the settings' error text, and the dialog stays open with their
  // choices intact so they can try again or cancel.
  if (!settings_.writeValues(kSection, values)) {
    ui_.infoBox(settings_.lastError());
    return;
  }
  QDialog::accept();
}

}  // namespace mainwindow
