// "Address Filter": a copy of the record form in which the user types the
// criteria of the filter, one box per field, each where the main window shows
// that field, plus the Tagged box. Test applies the criteria and counts the
// matches; Ok applies them and closes.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <array>

#include "data/filter_values.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace data {
class Apollo;
}
namespace platform {
class Help;
class Ui;
}  // namespace platform

namespace mainwindow {

class RecordView;
class TAddressMain;

inline constexpr int kAddressQueryHelpContext = 1141;

// What the form works on: the main window's filter and open address file.
struct QueryFormTarget {
  data::Filter* filter = nullptr;
  data::Apollo* apollo = nullptr;
  platform::Ui* ui = nullptr;
  QString globalTagId;
};

class TAddressQueryForm : public QDialog {
  Q_OBJECT

 public:
  // The boxes and their labels are placed where view shows the matching
  // editors and labels (25 pixels lower, leaving room above them).
  TAddressQueryForm(const RecordView& view, const QueryFormTarget& target, platform::Help& help,
                    QWidget* parent = nullptr);

  void setValues(const data::FilterValues& values);
  data::FilterValues values() const;

  // The buttons' work. Ok keeps the form open when the filter refused a
  // criterion.
  void testClick();
  void clearClick();
  void okClick();

  QLineEdit* box(data::FilterCriterionId id) const { return boxes_[id]; }
  QCheckBox* taggedBox() const { return tagged_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placeBoxes(const RecordView& view, QWidget* area);
  void layOutBoxes(const RecordView& view, QWidget* area);

  QueryFormTarget target_;
  platform::Help& help_;
  std::array<QLineEdit*, data::kFilterCriterionCount> boxes_{};
  std::array<QLabel*, data::kFilterCriterionCount> labels_{};
  QCheckBox* tagged_ = nullptr;
  QLabel* matches_ = nullptr;
  QLabel* dateNote_ = nullptr;
};

// The Filter button, Set Filter and Ctrl+F: runs the form over the current
// criteria; Ok keeps what was typed, Cancel puts the earlier criteria back.
// While a record is being edited it only beeps.
void filterButtonClick(TAddressMain& window);

}  // namespace mainwindow
