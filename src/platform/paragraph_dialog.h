// ParagraphDialog: the letter editor's paragraph settings, first-line, left
// and right indents in inches or centimetres, the space before and after and
// the line height in points.
#pragma once

#include <QDialog>
#include <QTextBlockFormat>

class QComboBox;
class QDoubleSpinBox;
class QDialogButtonBox;

namespace platform {

class Help;

inline constexpr int kParagraphHelpContext = 1094;

// Indents and spacing of a paragraph, all in points as the document keeps
// them.
struct ParagraphSettings {
  double firstLineIndent = 0;  // from the left indent; negative hangs
  double leftIndent = 0;
  double rightIndent = 0;
  double spaceBefore = 0;
  double spaceAfter = 0;
  // At least this high; 0: as high as the line's fonts need. A height in
  // proportion to the fonts (from an RTF file) shows as 0 and stays.
  double lineHeight = 0;

  static ParagraphSettings of(const QTextBlockFormat& format);
  // format with these settings; everything else in it stays.
  QTextBlockFormat appliedTo(QTextBlockFormat format) const;
  bool operator==(const ParagraphSettings&) const = default;
};

class ParagraphDialog : public QDialog {
  Q_OBJECT
 public:
  // Help and F1 open help (may be null) on the dialog's page.
  ParagraphDialog(const ParagraphSettings& settings, Help* help, QWidget* parent = nullptr);

  ParagraphSettings settings() const;

  // "Inches" or "Centimetres": the unit of the three indent boxes.
  QComboBox* unitsBox() const { return units_; }
  QDoubleSpinBox* firstLineBox() const { return firstLine_; }
  QDoubleSpinBox* leftBox() const { return left_; }
  QDoubleSpinBox* rightBox() const { return right_; }
  QDoubleSpinBox* beforeBox() const { return before_; }
  QDoubleSpinBox* afterBox() const { return after_; }
  QDoubleSpinBox* lineHeightBox() const { return lineHeight_; }
  QDialogButtonBox* buttons() const { return buttons_; }

 private:
  void unitsPicked();
  double pointsPerUnit() const;

  ParagraphSettings original_;
  QComboBox* units_;
  double shownPointsPerUnit_ = 72;  // of the values in the boxes now
  QDoubleSpinBox* firstLine_;
  QDoubleSpinBox* left_;
  QDoubleSpinBox* right_;
  QDoubleSpinBox* before_;
  QDoubleSpinBox* after_;
  QDoubleSpinBox* lineHeight_;
  QDialogButtonBox* buttons_;
};

}  // namespace platform
