// TQPDialer, "Dial Phone Number": the number of the current record, a
// dialling prefix, the port with the device behind it and the dialling
// method; Dial sends them to the modem through TDialer and leaves the
// window open for another try.
#pragma once

#include <QDialog>
#include <QStringList>

#include "data/settings.h"
#include "dialer/dialing_settings.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform {
class Help;
class Ui;
}  // namespace platform

namespace dialer {

class TQPDialer : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 1190;

  // systemDevices: the serial devices offered for each port besides the one
  // it has (systemSerialDevices() in the program).
  TQPDialer(const data::Settings& settings, platform::Ui& ui, platform::Help* help,
            const QStringList& systemDevices, QWidget* parent = nullptr);

  void setNumber(const QString& number);
  QString number() const;

  // Saves the settings and dials prefix + number on the chosen port. While
  // the line holds the command back, window events go on, so Cancel (or
  // Esc) can end the dial along with the window.
  void dialButtonClick();
  void loadPreferences();
  // False when the settings file could not be written (the user is told).
  bool savePreferences();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  DialingSettings current() const;
  void showPortDevice();
  void chooseDevice(const QString& device);

  data::Settings settings_;
  platform::Ui& ui_;
  platform::Help* help_;
  QStringList systemDevices_;
  PortDevices devices_ = DialingSettings::defaultDevices();
  bool firstActivation_ = true;
  bool dialling_ = false;
  bool cancelDial_ = false;

  QLineEdit* number_ = nullptr;
  QLineEdit* prefix_ = nullptr;
  QLineEdit* setupString_ = nullptr;
  QButtonGroup* port_ = nullptr;
  QLabel* deviceLabels_[kPortCount] = {};
  QComboBox* device_ = nullptr;
  QButtonGroup* toneOrPulse_ = nullptr;
  QPushButton* dialButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QToolButton* mouseHelp_ = nullptr;
};

}  // namespace dialer
