// The multi-line objects' dialogs: TAddressLabelLayoutDialog ("Address
// Label Layout": which lines an address block prints and where the ZIP
// goes) and TMultiLineTextEditorDialog ("Multi-line Text Editor": the lines
// of a multi-line text object), with the functions that run them.
#pragma once

#include <QDialog>
#include <QFont>
#include <QStringList>

#include "layout/address_block.h"

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;

namespace platform {
class Help;
class Ui;
}  // namespace platform

namespace layout {

constexpr int kHelpMultiLineTextEditor = 40001;
constexpr int kHelpAddressLabelLayout = 40009;

class TAddressLabelLayoutDialog : public QDialog {
  Q_OBJECT
 public:
  TAddressLabelLayoutDialog(const AddressBlockOptions& options, platform::Help* help,
                            QWidget* parent = nullptr);
  AddressBlockOptions options() const;

 private:
  void zipToggled();

  QCheckBox* name_;
  QCheckBox* title_;
  QCheckBox* company_;
  QCheckBox* street_;
  QCheckBox* street2_;
  QCheckBox* cityState_;
  QCheckBox* zip_;
  QCheckBox* phone_;
  QCheckBox* country_;
  QCheckBox* upperCase_;
  QRadioButton* zipPlaces_[4];
};

class TMultiLineTextEditorDialog : public QDialog {
  Q_OBJECT
 public:
  TMultiLineTextEditorDialog(const QStringList& lines, const QFont& font, platform::Help* help,
                             QWidget* parent = nullptr);
  // The edited text as lines; a final line break ends the last line.
  QStringList lines() const;
  QPlainTextEdit* editor() const { return edit_; }

 private:
  QPlainTextEdit* edit_;
};

// Run the dialogs; true on Ok (the value changed only then).
bool runAddressLabelLayoutDialog(AddressBlockOptions* options, platform::Ui* ui,
                                 platform::Help* help);
bool runMultiLineTextEditor(QStringList* lines, const QFont& font, platform::Ui* ui,
                            platform::Help* help);

}  // namespace layout
