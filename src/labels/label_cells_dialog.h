// TSelectSpecificLabels ("Labels Print"): the sheet drawn at a fifth of
// screen size with its cells, red when they will be printed; clicking a
// cell toggles it, All and None set and clear the whole sheet. It also
// takes the number of labels per record and the printer.
// SheetPicture is the page picture inside it.
#pragma once

#include <QDialog>
#include <QWidget>

#include "labels/label_run.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace platform {
class Help;
class Printers;
class Ui;
}  // namespace platform

namespace labels {

inline constexpr int kLabelCellsHelpContext = 1077;

// Pixels per inch of the page picture: a fifth of a 96-dpi screen.
inline constexpr double kSheetPictureScale = 19.2;

class SheetPicture : public QWidget {
  Q_OBJECT

 public:
  SheetPicture(const LabelDefinition& def, CellSelection* cells, QWidget* parent = nullptr);
  // A length in inches on the picture: 19.2 pixels per inch, fraction cut.
  static int t(double inches);
  // The sheet and a cell in the picture's pixels, the sheet's corner at
  // (10, 10).
  QRect sheetRect() const;
  QRect cellPictureRect(int column, int row) const;
  // The cell under a point of the picture, -1 for none.
  int cellAt(const QPoint& p) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  LabelDefinition def_;
  CellSelection* cells_;
};

class TSelectSpecificLabels : public QDialog {
  Q_OBJECT

 public:
  // printers may be null (no printer list to offer), help too (Help and
  // F1 then open nothing).
  TSelectSpecificLabels(const LabelDefinition& def, const CellSelection& cells, int copies,
                        bool presort, platform::Printers* printers, platform::Ui& ui,
                        platform::Help* help, QWidget* parent = nullptr);

  const CellSelection& cells() const { return cells_; }
  int copies() const;
  SheetPicture* picture() const { return picture_; }
  QSpinBox* copiesBox() const { return copies_; }
  QComboBox* printerList() const { return printerList_; }

  void selectAll();
  void selectNone();

 public slots:
  void accept() override;

 private:
  LabelDefinition def_;
  CellSelection cells_;
  platform::Printers* printers_;
  platform::Ui& ui_;
  SheetPicture* picture_ = nullptr;
  QSpinBox* copies_ = nullptr;
  QLabel* copiesCaption_ = nullptr;
  QComboBox* printerList_ = nullptr;
};

}  // namespace labels
