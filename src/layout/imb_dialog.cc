/*
 * Implements the Intelligent Mail barcode settings window and its runner. The window fills its
 * boxes from an ImbSettings and, whenever the mailer ID text changes, shows that ID's next stored
 * serial through storedNext. On Ok it checks chosen() with ImbSettings::problem and stays open on
 * the first wrong box. runImbSettingsDialog builds storedNext from the settings file's path,
 * applies the chosen settings to the barcode and then writes the three defaults to the settings
 * file.
 */
#include "layout/imb_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/settings.h"
#include "layout/mailer_serials.h"
#include "layout/text_dialogs.h"
#include "platform/ui.h"

namespace layout {
namespace {

// The box's only limit is its length: other characters are refused only on Ok, through
// ImbSettings::problem.
QLineEdit* digitsEdit(QWidget* parent, const char* name, const QString& text, int maxDigits,
                      const QString& whatsThis) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  edit->setMaxLength(maxDigits);
  edit->setWhatsThis(whatsThis);
  return edit;
}

}  // namespace

TImbSettingsDialog::TImbSettingsDialog(const ImbSettings& current, platform::Ui* ui,
                                       platform::Help* help,
                                       std::function<qint64(const QString&)> storedNext,
                                       QWidget* parent)
    : QDialog(parent), ui_(ui), storedNext_(std::move(storedNext)) {
  setObjectName("TImbSettingsDialog");
  setWindowTitle(QStringLiteral("Intelligent Mail Barcode"));
  setWhatsThis(
      QStringLiteral("What the Intelligent Mail barcode of every piece tells the "
                     "postal service."));
  // 9 is the longer of the two mailer ID lengths.
  mailerId_ = digitsEdit(this, "MailerIdEdit", current.mailerId, 9,
                         QStringLiteral("The mailer ID the postal service gave you: 6 digits, "
                                        "or 9 digits beginning with 9."));
  serviceType_ = digitsEdit(this, "ServiceTypeEdit", current.serviceType, 3,
                            QStringLiteral("The 3-digit service type: the class of mail and the "
                                           "services asked for."));
  barcodeId_ = digitsEdit(this, "BarcodeIdEdit", current.barcodeIdentifier, 2,
                          QStringLiteral("The 2-digit barcode identifier, 00 unless the postal "
                                         "service told you otherwise; its second digit is 0 to "
                                         "4."));
  counter_ =
      new QRadioButton(QStringLiteral("Count up from the mailer ID's next serial number"), this);
  counter_->setObjectName("CounterRadio");
  counter_->setWhatsThis(QStringLiteral(
      "Every printed piece gets the next serial number of the mailer ID, kept between "
      "mailings so that no number is used twice. Previews use up none."));
  fixed_ = new QRadioButton(QStringLiteral("Fixed serial number:"), this);
  fixed_->setObjectName("FixedRadio");
  fixed_->setWhatsThis(QStringLiteral("Every piece gets the same serial number."));
  // Nine characters is the most any serial may have; the 6-digit limit that goes with a 9-digit
  // mailer ID is checked only on Ok.
  serial_ = digitsEdit(this, "SerialEdit", current.serialNumber, 9,
                       QStringLiteral("The serial number every piece gets: up to 9 digits with a "
                                      "6-digit mailer ID, up to 6 with a 9-digit one."));
  const bool fixed = current.serialSource == TImbSerialSource::ssFixed;
  (fixed ? fixed_ : counter_)->setChecked(true);
  serial_->setEnabled(fixed);
  // fixed_'s toggled signal alone enables or disables the serial box, since checking one radio
  // button of the pair unchecks the other.
  connect(fixed_, &QRadioButton::toggled, serial_, &QWidget::setEnabled);
  nextSerial_ = new QLabel(this);
  nextSerial_->setObjectName("NextSerialLabel");
  nextSerial_->setWhatsThis(QStringLiteral("The serial number the next printed piece gets."));
  deliveryPoint_ =
      new QCheckBox(QStringLiteral("Add the delivery point digits of the street address"), this);
  deliveryPoint_->setObjectName("DeliveryPointCheck");
  deliveryPoint_->setChecked(current.deliveryPoint);
  deliveryPoint_->setWhatsThis(
      QStringLiteral("Codes the ZIP+4 code with the two delivery point digits taken from the "
                     "house number, as POSTNET codes do; otherwise the ZIP code alone."));
  // Keeps the next-serial line in step with the typed mailer ID.
  connect(mailerId_, &QLineEdit::textChanged, this, [this] { showNextSerial(); });

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Mailer ID:"), mailerId_);
  form->addRow(QStringLiteral("Service type:"), serviceType_);
  form->addRow(QStringLiteral("Barcode identifier:"), barcodeId_);
  auto* serials = new QGroupBox(QStringLiteral("Serial number"), this);
  auto* serialLayout = new QVBoxLayout(serials);
  serialLayout->addWidget(counter_);
  serialLayout->addWidget(nextSerial_);
  auto* fixedRow = new QHBoxLayout;
  fixedRow->addWidget(fixed_);
  fixedRow->addWidget(serial_);
  serialLayout->addLayout(fixedRow);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(serials);
  layout->addWidget(deliveryPoint_);
  layout->addWidget(okCancelHelp(this, help, kHelpImbSettings));
  // Shows the starting ID's serial, since the initial text was set before the textChanged
  // connection.
  showNextSerial();
}

void TImbSettingsDialog::showNextSerial() {
  const QString mid = mailerId_->text();
  // The line is blank without a settings file, or while the mailer ID is not 6 or 9 valid digits,
  // for example during typing.
  if (!storedNext_ || !ImbCode::mailerIdProblem(mid).isEmpty()) {
    nextSerial_->clear();
    return;
  }
  // Padded to the serial's length: a next serial of 42 with a 6-digit mailer ID shows 000000042.
  nextSerial_->setText(QStringLiteral("Next serial number: %1")
                           .arg(QString::number(storedNext_(mid))
                                    .rightJustified(ImbCode::serialDigits(mid), QLatin1Char('0'))));
}

ImbSettings TImbSettingsDialog::chosen() const {
  ImbSettings s;
  s.mailerId = mailerId_->text();
  s.serviceType = serviceType_->text();
  s.barcodeIdentifier = barcodeId_->text();
  s.serialSource = fixed_->isChecked() ? TImbSerialSource::ssFixed : TImbSerialSource::ssCounter;
  // Read even when the counter is chosen; applySettings then drops it.
  s.serialNumber = serial_->text();
  s.deliveryPoint = deliveryPoint_->isChecked();
  return s;
}

void TImbSettingsDialog::accept() {
  const ImbSettings s = chosen();
  const QString problem = s.problem();
  if (problem.isEmpty()) {
    // Only settings without a problem close the window.
    QDialog::accept();
    return;
  }
  if (ui_) ui_->infoBox(problem);
  // The box that is wrong takes the focus, its text selected for retyping.
  QLineEdit* wrong = !ImbCode::mailerIdProblem(s.mailerId).isEmpty()         ? mailerId_
                     : !ImbCode::serviceTypeProblem(s.serviceType).isEmpty() ? serviceType_
                     : !ImbCode::barcodeIdentifierProblem(s.barcodeIdentifier).isEmpty()
                         ? barcodeId_
                         : serial_;
  wrong->setFocus();
  wrong->selectAll();
}

bool runImbSettingsDialog(TGIMBarCode& barcode, platform::Ui* ui, platform::Help* help,
                          data::Settings* settings) {
  std::function<qint64(const QString&)> storedNext;
  if (settings) {
    const QString path = settings->path();
    // Captures the path by value, not the settings object.
    storedNext = [path](const QString& mid) { return MailerSerials::storedNext(path, mid); };
  }
  TImbSettingsDialog dialog(barcode.settings(), ui, help, storedNext, parentOf(ui));
  // Cancel leaves the barcode and the settings file untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  const ImbSettings chosen = dialog.chosen();
  barcode.applySettings(chosen);
  // A failed write still returns true, because the barcode already has its settings; the user
  // learns of it only through the message.
  if (settings && !writeImbDefaults(*settings, chosen) && ui) ui->infoBox(settings->lastError());
  return true;
}

}  // namespace layout
