// PageSettingsDialog: the letter editor's page settings, the paper (Letter,
// Legal, A4 or a size of the user's own) and the four margins, in inches on
// screen and in twips in the PageLayout it gives back.
#pragma once

#include <QDialog>

#include "platform/page_layout.h"

class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;

namespace platform {

class Help;

inline constexpr int kPageSettingsHelpContext = 1093;

class PageSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // Help and F1 open help (may be null) on the dialog's page.
  PageSettingsDialog(const PageLayout& page, Help* help, QWidget* parent = nullptr);

  PageLayout pageLayout() const;
  // Empty when the settings leave room for text; else why not.
  QString problem() const;

  QComboBox* paperBox() const { return paper_; }
  QDoubleSpinBox* widthBox() const { return width_; }
  QDoubleSpinBox* heightBox() const { return height_; }
  QDoubleSpinBox* leftBox() const { return left_; }
  QDoubleSpinBox* rightBox() const { return right_; }
  QDoubleSpinBox* topBox() const { return top_; }
  QDoubleSpinBox* bottomBox() const { return bottom_; }
  QLabel* problemLabel() const { return problemLabel_; }
  QDialogButtonBox* buttons() const { return buttons_; }

 private:
  void paperPicked();
  void sizeEdited();
  void check();

  PageLayout original_;
  QComboBox* paper_;
  QDoubleSpinBox* width_;
  QDoubleSpinBox* height_;
  QDoubleSpinBox* left_;
  QDoubleSpinBox* right_;
  QDoubleSpinBox* top_;
  QDoubleSpinBox* bottom_;
  QLabel* problemLabel_;
  QDialogButtonBox* buttons_;
  bool picking_ = false;
};

}  // namespace platform
