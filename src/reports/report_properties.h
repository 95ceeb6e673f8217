// TReportProperties ("Report Layout"): a report's paper, orientation and
// margins, and each band's borders, line width and shading, shown on a
// miniature of the page. It works on a copy of the report's settings and
// ends with kReportPropertiesSave or kReportPropertiesCancel.
#pragma once

#include <QDialog>
#include <array>

#include "reports/report_vars.h"

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace platform {
class Help;
class Ui;
}  // namespace platform

namespace reports {

inline constexpr int kReportPropertiesHelpContext = 1063;
inline constexpr int kReportPropertiesSave = 1;
inline constexpr int kReportPropertiesCancel = 2;

class TReportMiniature;

class TReportProperties : public QDialog {
  Q_OBJECT
 public:
  TReportProperties(const ReportVars& vars, platform::Ui* ui, platform::Help* help,
                    QWidget* parent = nullptr);

  // The settings as the dialog leaves them, and the layout text it made
  // ("Letter Size, Portrait", ...).
  const ReportVars& vars() const { return vars_; }
  const QString& layoutText() const { return layoutText_; }
  QTabWidget* tabs() const { return tabs_; }

  // "Defaults": Letter, portrait, half-inch margins, bands unframed.
  void defaultsClick();

 private:
  struct BandControls {
    QCheckBox* top = nullptr;
    QCheckBox* left = nullptr;
    QCheckBox* bottom = nullptr;
    QCheckBox* right = nullptr;
    QSpinBox* lineWidth = nullptr;
    QSpinBox* shadePercent = nullptr;
    QPushButton* shadeColor = nullptr;
    layout::TColor color = layout::clWhite;
  };
  QWidget* makePage();
  QWidget* makeBandTab(int band);
  void showValues();
  void takeValues();
  void showColor(int band);

  ReportVars vars_;
  QString layoutText_;
  platform::Ui* ui_;
  int ppi_;
  bool showing_ = false;

  QTabWidget* tabs_ = nullptr;
  TReportMiniature* miniature_ = nullptr;
  QRadioButton* portrait_ = nullptr;
  QRadioButton* landscape_ = nullptr;
  QRadioButton* letter_ = nullptr;
  QRadioButton* a4_ = nullptr;
  std::array<QDoubleSpinBox*, 4> margins_{};  // left, top, right, bottom
  std::array<BandControls, 4> bands_;
};

}  // namespace reports
