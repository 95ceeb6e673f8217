// TBarcodeDialog ("Barcode"): the symbology of a general barcode, the
// field or fixed text it codes, its module size and QR Code's error
// correction; runBarcodeDialog runs it on an object.
#pragma once

#include <QDialog>
#include <utility>
#include <vector>

#include "layout/barcode_2d.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace platform {
class Help;
class Ui;
}  // namespace platform

namespace layout {

constexpr int kHelpBarcodeSettings = 40011;

class TBarcodeDialog : public QDialog {
  Q_OBJECT
 public:
  // fields: what the field list offers, as (name, display label).
  TBarcodeDialog(const Barcode2DSettings& current, std::vector<std::pair<QString, QString>> fields,
                 platform::Ui* ui, platform::Help* help, QWidget* parent = nullptr);
  Barcode2DSettings chosen() const;

 public slots:
  // Ok: a fixed text that is missing, or that the symbology or a design
  // cannot hold, is refused and the dialog stays open.
  void accept() override;

 private:
  void enableControls();

  platform::Ui* ui_;
  std::vector<std::pair<QString, QString>> fields_;
  QComboBox* symbology_;
  QComboBox* source_;  // "Fixed text", then the fields
  QLineEdit* text_;
  QSpinBox* moduleSize_;
  QComboBox* errorCorrection_;
};

bool runBarcodeDialog(TGBarCode2D& barcode, platform::Ui* ui, platform::Help* help);

}  // namespace layout
