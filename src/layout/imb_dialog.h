// TImbSettingsDialog ("Intelligent Mail Barcode"): the mailer ID, service
// type and barcode identifier of an Intelligent Mail barcode, where its
// serial number comes from, and whether its routing code takes the
// delivery point; runImbSettingsDialog runs it on an object.
#pragma once

#include <QDialog>
#include <functional>

#include "layout/imb_barcode.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace data {
class Settings;
}
namespace platform {
class Help;
class Ui;
}  // namespace platform

namespace layout {

constexpr int kHelpImbSettings = 40010;

class TImbSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // storedNext: the serial the next printed piece of a mailer ID gets, for
  // the dialog to show; none shows nothing.
  TImbSettingsDialog(const ImbSettings& current, platform::Ui* ui, platform::Help* help,
                     std::function<qint64(const QString&)> storedNext = {},
                     QWidget* parent = nullptr);
  ImbSettings chosen() const;

 public slots:
  // Ok: a setting that is wrong is named and the dialog stays open on it.
  void accept() override;

 private:
  void showNextSerial();

  platform::Ui* ui_;
  std::function<qint64(const QString&)> storedNext_;
  QLineEdit* mailerId_;
  QLineEdit* serviceType_;
  QLineEdit* barcodeId_;
  QRadioButton* counter_;
  QRadioButton* fixed_;
  QLineEdit* serial_;
  QCheckBox* deliveryPoint_;
  QLabel* nextSerial_;
};

// Runs the dialog on the barcode; on Ok the barcode takes the settings and,
// with a settings file, its mailer ID, service type and barcode identifier
// become those that new barcodes start with. True on Ok.
bool runImbSettingsDialog(TGIMBarCode& barcode, platform::Ui* ui, platform::Help* help,
                          data::Settings* settings);

}  // namespace layout
