// "User Defined Label Layout" (TLabelEdit): the stock typed by hand in
// inches or millimetres, with the paper list, the pitch rules and the checks
// (ValidLabel) before Ok.
#pragma once

#include <QDialog>
#include <array>

#include "labels/label_definition.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace platform {
class Help;
class Ui;
}  // namespace platform

namespace labels {

inline constexpr int kLabelEditHelpContext = 1050;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kInchesPerMillimetre = 0.039370078740157;

// The first entry rule a typed stock fails, as the message shown; empty when
// it passes. Ok then also asks stockProblem, so that every label lies on the
// sheet.
QString ValidLabel(const LabelDefinition& def);

class TLabelEdit : public QDialog {
  Q_OBJECT
 public:
  // The eight lengths in the order of the window.
  enum Length { kWidth, kHeight, kHorizPitch, kVertPitch, kLeft, kTop, kPaperWidth, kPaperHeight };

  TLabelEdit(const LabelDefinition& def, platform::Ui& ui, platform::Help* help,
             QWidget* parent = nullptr);

  // After Ok: the incoming definition with the ten values, paper code and
  // shape as entered.
  const LabelDefinition& result() const { return def_; }
  bool millimetres() const;

 private:
  void setUnits(bool millimetres);
  void showLength(int i);
  // The value typed into a length box becomes its value.
  void takeTyped(int i);
  // Leaving the width (height): a pitch below it becomes it.
  void leaveWidth();
  void leaveHeight();
  void paperPicked(int index);
  void okClick();

  platform::Ui& ui_;
  LabelDefinition def_;
  bool mm_ = false;
  // In the unit on display, at full precision; the boxes show them rounded.
  std::array<double, 8> values_{};
  std::array<QLineEdit*, 8> edits_{};
  QSpinBox* across_ = nullptr;
  QSpinBox* down_ = nullptr;
  QComboBox* paper_ = nullptr;
  QComboBox* shape_ = nullptr;
  QRadioButton* inches_ = nullptr;
  QRadioButton* millimetres_ = nullptr;
};

}  // namespace labels
