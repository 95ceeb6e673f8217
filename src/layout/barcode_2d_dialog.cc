/*
 * Builds the Barcode dialog from an object's settings and its record's text fields, and turns the
 * controls back into settings in chosen. Combo indexes map straight to enum values, and the source
 * list puts Fixed text before the fields. The text and error-correction controls are enabled only
 * where they apply. accept checks a fixed text before closing, and runBarcodeDialog applies chosen
 * to the object only after Ok.
 */
#include "layout/barcode_2d_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "layout/layout_stream.h"
#include "layout/text_dialogs.h"
#include "platform/ui.h"

namespace layout {

TBarcodeDialog::TBarcodeDialog(const Barcode2DSettings& current,
                               std::vector<std::pair<QString, QString>> fields, platform::Ui* ui,
                               platform::Help* help, QWidget* parent)
    : QDialog(parent),
      ui_(ui),
      fields_(std::move(fields)),
      symbology_(new QComboBox(this)),
      source_(new QComboBox(this)),
      text_(new QLineEdit(current.text, this)),
      moduleSize_(new QSpinBox(this)),
      errorCorrection_(new QComboBox(this)) {
  setObjectName("TBarcodeDialog");
  setWindowTitle(QStringLiteral("Barcode"));
  setWhatsThis(QStringLiteral("What the barcode codes and how large it prints."));
  symbology_->setObjectName("SymbologyCombo");
  // Items are added in the enum's order, so an index is the symbology's value both here and in
  // chosen().
  for (auto s :
       {TBarcodeSymbology::bsQRCode, TBarcodeSymbology::bsDataMatrix, TBarcodeSymbology::bsCode128})
    symbology_->addItem(symbologyName(s));
  symbology_->setCurrentIndex(int(current.symbology));
  symbology_->setWhatsThis(QStringLiteral(
      "QR Code and Data Matrix are square codes that phones and scanners read; Code 128 is a "
      "line of bars for letters and digits."));
  source_->setObjectName("SourceCombo");
  source_->addItem(QStringLiteral("Fixed text"));
  // Index 0 is Fixed text and field i sits at i + 1. Names match without regard to case, and a
  // field name not in the list leaves Fixed text chosen.
  int current_ = 0;
  for (size_t i = 0; i < fields_.size(); ++i) {
    source_->addItem(fields_[i].second);
    if (fields_[i].first.compare(current.dataFieldName, Qt::CaseInsensitive) == 0)
      current_ = int(i) + 1;
  }
  source_->setCurrentIndex(current_);
  source_->setWhatsThis(QStringLiteral(
      "The field of the address record whose value each piece codes, or the fixed text below."));
  text_->setObjectName("TextEdit");
  text_->setMaxLength(kMaxBarcodeText);
  text_->setWhatsThis(QStringLiteral("The text every piece codes (with Fixed text chosen)."));
  moduleSize_->setObjectName("ModuleSizeSpin");
  moduleSize_->setRange(kMinModuleSize, kMaxModuleSize);
  // A stored size outside the accepted range is clamped into it before it is shown.
  moduleSize_->setValue(qBound(kMinModuleSize, current.moduleSize, kMaxModuleSize));
  moduleSize_->setSuffix(QStringLiteral(" / 1000 inch"));
  moduleSize_->setWhatsThis(QStringLiteral(
      "The side of one square of a QR Code or Data Matrix, or the narrowest bar of a Code 128. "
      "Scanners read 10 to 30 thousandths of an inch best."));
  errorCorrection_->setObjectName("ErrorCorrectionCombo");
  // Listed in TQrErrorCorrection's order, so index and value agree.
  errorCorrection_->addItems({QStringLiteral("Low (7%)"), QStringLiteral("Medium (15%)"),
                              QStringLiteral("Quartile (25%)"), QStringLiteral("High (30%)")});
  errorCorrection_->setCurrentIndex(int(current.errorCorrection));
  errorCorrection_->setWhatsThis(QStringLiteral(
      "How much of a QR Code may be smudged or covered and still read; more makes the code "
      "larger."));
  // Either change can alter which controls apply. enableControls also runs once at the end of
  // construction to set the starting state.
  connect(symbology_, &QComboBox::currentIndexChanged, this, [this] { enableControls(); });
  connect(source_, &QComboBox::currentIndexChanged, this, [this] { enableControls(); });

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Barcode:"), symbology_);
  form->addRow(QStringLiteral("Code:"), source_);
  form->addRow(QStringLiteral("Text:"), text_);
  form->addRow(QStringLiteral("Module size:"), moduleSize_);
  form->addRow(QStringLiteral("Error correction:"), errorCorrection_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(okCancelHelp(this, help, kHelpBarcodeSettings));
  enableControls();
}

void TBarcodeDialog::enableControls() {
  // Disabled controls keep their values; chosen still reads the error-correction level whatever
  // the symbology.
  text_->setEnabled(source_->currentIndex() == 0);
  errorCorrection_->setEnabled(symbology_->currentIndex() == int(TBarcodeSymbology::bsQRCode));
}

Barcode2DSettings TBarcodeDialog::chosen() const {
  Barcode2DSettings s;
  s.symbology = TBarcodeSymbology(symbology_->currentIndex());
  const int source = source_->currentIndex();
  // Only one of dataFieldName and text is filled. Choosing a field drops the typed text; for
  // example, source 2 takes fields_[1].
  if (source > 0) {
    s.dataFieldName = fields_[size_t(source - 1)].first;
  } else {
    s.text = text_->text();
  }
  s.moduleSize = moduleSize_->value();
  s.errorCorrection = TQrErrorCorrection(errorCorrection_->currentIndex());
  return s;
}

void TBarcodeDialog::accept() {
  const Barcode2DSettings s = chosen();
  // Only a fixed text is checked here; a field's values are coded record by record later.
  if (s.dataFieldName.isEmpty()) {
    QString problem;
    QByteArray ignored;
    LayoutWriter check;
    ZintSymbol symbol;
    // The checks stop at the first problem: empty text, then text the design's encoding cannot
    // store, then text the symbology cannot hold.
    if (s.text.isEmpty()) {
      problem = QStringLiteral("Type the text the barcode codes, or choose a field.");
    } else if (!check.encode(s.text, &ignored)) {
      // Designs hold Windows-1252 text: the text would not survive saving.
      problem = check.error();
    } else {
      encodeBarcodeText(s, s.text, &symbol, &problem);
    }
    if (!problem.isEmpty()) {
      // On a problem the dialog stays open with the text selected for correction. The message
      // shows only when a Ui is present.
      if (ui_) ui_->infoBox(problem);
      text_->setFocus();
      text_->selectAll();
      return;
    }
  }
  QDialog::accept();
}

bool runBarcodeDialog(TGBarCode2D& barcode, platform::Ui* ui, platform::Help* help) {
  TBarcodeDialog dialog(barcode.settings(), barcode.selectableFields(), ui, help, parentOf(ui));
  // Cancel leaves the object untouched. On Ok the settings go through applySettings, which
  // refreshes the value and announces the change.
  if (dialog.exec() != QDialog::Accepted) return false;
  barcode.applySettings(dialog.chosen());
  return true;
}

}  // namespace layout
