/*
 * Builds the "Dial Phone Number" window and keeps each port's device in devices_, which the device
 * combo edits and showPortDevice shows. The settings file is read on the first show, not in the
 * constructor, and is written on each Dial. Dial runs a TDialer from the current choices without
 * returning to the event loop. Its cancel question pumps events, so Cancel or Esc reaches
 * reject(), which sets the flag that question returns.
 */
#include "dialer/dialer_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

#include "dialer/dialer.h"
#include "platform/help.h"
#include "platform/ui.h"

namespace dialer {

// help may be null: showHelp then does nothing.
TQPDialer::TQPDialer(const data::Settings& settings, platform::Ui& ui, platform::Help* help,
                     const QStringList& systemDevices, QWidget* parent)
    : QDialog(parent), settings_(settings), ui_(ui), help_(help), systemDevices_(systemDevices) {
  setObjectName("TQPDialer");
  setWindowTitle("Dial Phone Number");
  setWhatsThis(
      "Dials a telephone number through your modem, so that you can pick up the handset and "
      "talk.");

  number_ = new QLineEdit(this);
  number_->setObjectName("Number");
  number_->setWhatsThis(
      "The number the modem dials, sent as you see it: blanks, hyphens and parentheses "
      "included.");
  prefix_ = new QLineEdit(this);
  prefix_->setObjectName("prefix");
  prefix_->setWhatsThis(
      "Dialled before the number, for example 9 to reach an outside line. Kept for the next "
      "time.");
  setupString_ = new QLineEdit(this);
  setupString_->setObjectName("SetupString");
  setupString_->setWhatsThis("Kept in the settings file; it is not sent to the modem.");
  auto* form = new QFormLayout;
  form->addRow("Number to Dial", number_);
  form->addRow("Prefix", prefix_);
  form->addRow("Modem Initialization String", setupString_);
  // The initialization string is kept for the settings file alone.
  form->setRowVisible(setupString_, false);

  auto* portBox = new QGroupBox("Port", this);
  portBox->setObjectName("Port");
  portBox->setWhatsThis("The serial port your modem is on, with the device it stands for.");
  auto* portGrid = new QGridLayout(portBox);
  port_ = new QButtonGroup(this);
  for (int i = 0; i < kPortCount; ++i) {
    auto* radio = new QRadioButton(QStringLiteral("COM %1").arg(i + 1), portBox);
    radio->setObjectName(QStringLiteral("COM%1").arg(i + 1));
    radio->setWhatsThis(QStringLiteral("Dials through COM %1.").arg(i + 1));
    port_->addButton(radio, i);
    deviceLabels_[i] = new QLabel(portBox);
    deviceLabels_[i]->setObjectName(QStringLiteral("Device%1Label").arg(i + 1));
    deviceLabels_[i]->setWhatsThis(QStringLiteral("The device COM %1 stands for.").arg(i + 1));
    // Two columns, filled down: COM 1 and COM 2, then COM 3 and COM 4.
    portGrid->addWidget(radio, i % 2, (i / 2) * 2);
    portGrid->addWidget(deviceLabels_[i], i % 2, (i / 2) * 2 + 1);
  }
  // A port is checked from the start, so checkedId() is never -1 when showPortDevice indexes
  // devices_ with it.
  port_->button(0)->setChecked(true);
  device_ = new QComboBox(portBox);
  device_->setObjectName("DeviceCombo");
  device_->setWhatsThis(
      "The device of the chosen port: pick any serial device the computer has. Kept for the "
      "next time.");
  auto* deviceLabel = new QLabel("&Device", portBox);
  deviceLabel->setBuddy(device_);
  portGrid->addWidget(deviceLabel, 2, 0);
  portGrid->addWidget(device_, 2, 1, 1, 3);

  auto* methodBox = new QGroupBox("Method", this);
  methodBox->setObjectName("ToneOrPulse");
  methodBox->setWhatsThis("How your telephone line dials: by tones or by pulses.");
  auto* methodLayout = new QVBoxLayout(methodBox);
  toneOrPulse_ = new QButtonGroup(this);
  const char* methods[] = {"Tone", "Pulse"};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(methods[i], methodBox);
    radio->setObjectName(methods[i]);
    radio->setWhatsThis(i == 0 ? "Dials with tones (touch-tone lines)."
                               : "Dials with pulses (rotary lines).");
    toneOrPulse_->addButton(radio, i);
    methodLayout->addWidget(radio);
  }
  // Likewise the method group always has a checked id for current().
  toneOrPulse_->button(0)->setChecked(true);

  mouseHelp_ = new QToolButton(this);
  mouseHelp_->setObjectName("MouseHelpButton");
  mouseHelp_->setText("?");
  mouseHelp_->setToolTip("What's this?");
  mouseHelp_->setWhatsThis("Click here, then on any control, to read what it does.");
  auto* dial = dialButton_ = new QPushButton("Dial", this);
  dial->setObjectName("Dialbutton");
  dial->setDefault(true);
  dial->setWhatsThis("Dials the prefix and the number, then asks you to pick up the phone.");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("Cancelbutton");
  cancel->setWhatsThis("Closes this window.");
  helpButton_ = new QPushButton("&Help", this);
  helpButton_->setObjectName("HelpButton");
  helpButton_->setWhatsThis("Opens the help page about dialling.");

  connect(mouseHelp_, &QToolButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
  connect(dial, &QPushButton::clicked, this, &TQPDialer::dialButtonClick);
  connect(cancel, &QPushButton::clicked, this, &TQPDialer::reject);
  auto showHelp = [this] {
    if (help_) help_->showContext(kHelpContext);
  };
  connect(helpButton_, &QPushButton::clicked, this, showHelp);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, showHelp);
  // idClicked comes from user clicks only. The setChecked in loadPreferences does not raise it, so
  // that method calls showPortDevice itself.
  connect(port_, &QButtonGroup::idClicked, this, [this] { showPortDevice(); });
  // textActivated fires only on the user's pick, not on the clear, addItems and setCurrentText of
  // showPortDevice, so chooseDevice does not loop.
  connect(device_, &QComboBox::textActivated, this, &TQPDialer::chooseDevice);

  auto* choices = new QHBoxLayout;
  choices->addWidget(portBox, 1);
  choices->addWidget(methodBox);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(mouseHelp_);
  buttons->addStretch();
  buttons->addWidget(dial);
  buttons->addWidget(cancel);
  buttons->addWidget(helpButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(choices);
  layout->addLayout(buttons);
  // Until the first show, the labels and list show the default devices.
  showPortDevice();
}

void TQPDialer::setNumber(const QString& number) {
  number_->setText(number);
}

QString TQPDialer::number() const {
  return number_->text();
}

void TQPDialer::showEvent(QShowEvent* event) {
  // Settings are read once. Later shows keep what the user changed in the window.
  if (firstActivation_) {
    firstActivation_ = false;
    loadPreferences();
  }
  QDialog::showEvent(event);
}

void TQPDialer::loadPreferences() {
  const DialingSettings s = loadDialingSettings(settings_);
  prefix_->setText(s.prefix);
  setupString_->setText(s.init);
  // loadDialingSettings keeps port in 0..3 and method in 0..1, so button() finds a button here.
  port_->button(s.port)->setChecked(true);
  toneOrPulse_->button(s.method)->setChecked(true);
  devices_ = s.devices;
  showPortDevice();
}

DialingSettings TQPDialer::current() const {
  DialingSettings s;
  s.prefix = prefix_->text();
  s.init = setupString_->text();
  // The ids are the indexes given to addButton, so port is 0..3 and method is 0..1.
  s.port = port_->checkedId();
  s.method = toneOrPulse_->checkedId();
  s.devices = devices_;
  return s;
}

bool TQPDialer::savePreferences() {
  if (saveDialingSettings(settings_, current())) return true;
  ui_.infoBox(settings_.lastError());
  return false;
}

void TQPDialer::dialButtonClick() {
  // Events run during a dial: no second dial may start inside it.
  if (dialling_) return;
  // From the first dial on, Help and the What's-This button stay hidden; nothing here shows them
  // again.
  helpButton_->hide();
  mouseHelp_->hide();
  // A settings file that cannot be written costs the choices of this
  // time only; the call is still worth making.
  savePreferences();
  // Read after the save, so the dial uses the same choices that were just written.
  const DialingSettings s = current();
  TDialer dialer(ui_, s.devices);
  // For example, prefix "9" and number "555-1234" give "9555-1234".
  dialer.numberToDial = prefix_->text() + number_->text();
  dialer.method = TMethod(s.method);
  dialer.comPort = TComPort(s.port);
  dialer.confirm = false;
  // Each time the line holds the command back, events run first, so a Cancel click can set
  // cancelDial_ before the flag is returned.
  dialer.cancelRequested = [this] {
    QCoreApplication::processEvents();
    return cancelDial_;
  };
  // The flags and the disabled button cover the whole dial. dial() reports its own failures, so
  // its Result is not used.
  dialling_ = true;
  // Cleared here so that a Cancel from an earlier dial does not end this one.
  cancelDial_ = false;
  dialButton_->setEnabled(false);
  dialer.dial();
  dialButton_->setEnabled(true);
  dialling_ = false;
}

void TQPDialer::reject() {
  // Set before closing, so a dial in progress sees it at its next cancel question.
  cancelDial_ = true;
  QDialog::reject();
}

// The device labels, and the device list for the chosen port: every
// serial device of the system, with the port's own device and its usual
// one among them even when the system does not list them, so that a port
// can always go back.
void TQPDialer::showPortDevice() {
  for (int i = 0; i < kPortCount; ++i) deviceLabels_[i]->setText(devices_[i]);
  const int port = port_->checkedId();
  const QString chosen = devices_[port];
  QStringList items = systemDevices_;
  // The usual device is checked first and the chosen one second, each prepended only when missing.
  // For example, with system list ["/dev/ttyUSB0"], port 0 and chosen "/dev/ttyUSB1", the result
  // is ["/dev/ttyUSB1", "/dev/ttyS0", "/dev/ttyUSB0"].
  for (const QString& own : {DialingSettings::defaultDevices()[port], chosen})
    if (!items.contains(own)) items.prepend(own);
  device_->clear();
  device_->addItems(items);
  // The chosen device is always in the list by now, so it becomes the current item.
  device_->setCurrentText(chosen);
}

void TQPDialer::chooseDevice(const QString& device) {
  // Kept only in devices_ until the next Dial saves it.
  devices_[port_->checkedId()] = device;
  showPortDevice();
}

}  // namespace dialer
