// TReportDesigner ("Report Designer"): a report laid out in bands on one
// page: the ruler, the header, detail and footer bands (TReportPanel over
// the report's designs) with their sizers, the memo band showing the
// current record's memo in the memo font and alignment, the tools and their
// band rules, the default font, the record buttons, Change Layout (the
// "Report Layout" dialog) and Save with its checks. It edits a ReportDesign
// the report screen loaded and saves it when the designer ends with
// kReportDesignerSave.
#pragma once

#include <QDialog>
#include <array>

#include "reports/report_layout_file.h"
#include "reports/report_panel.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QTextEdit;
class QToolButton;

namespace data {
class Apollo;
class RecordCursor;
class Settings;
}  // namespace data
namespace platform {
class Help;
class Ui;
}  // namespace platform

namespace reports {

class THRuler;

inline constexpr int kReportDesignerHelpContext = 1062;
inline constexpr int kReportDesignerSave = 1;
inline constexpr int kReportDesignerCancel = 2;

inline const QString kNoBandsSelected =
    QStringLiteral("No report bands are selected. Please select at least one");

// What the designer is lent by the window that opens it.
struct ReportDesignerContext {
  data::RecordCursor* cursor = nullptr;  // the open address file
  data::Apollo* engine = nullptr;        // the engine over it
  data::Settings* settings = nullptr;    // window placement
  platform::Ui* ui = nullptr;
  platform::Help* help = nullptr;
  QString programFolder;  // the design clipboard "Clipbrd.tmp" lies here
  QWidget* mainWindow = nullptr;
};

// "Default Font: Arial, 10 pt ", then ", bold" and ", italic" when set.
QString defaultFontCaption(const ReportVars& vars);

class TReportDesigner : public QDialog {
  Q_OBJECT
 public:
  // design: the report to edit (its bands connected to the address file by
  // the designer); it outlives the window.
  TReportDesigner(const ReportDesignerContext& context, ReportDesign& design,
                  QWidget* parent = nullptr);
  ~TReportDesigner() override;

  QLineEdit* Description() const { return description_; }
  QLabel* Layout() const { return layout_; }
  TReportPanel* band(BandKind kind) const { return panels_[int(kind)]; }
  TReportPanel* PHeader() const { return band(BandKind::Header); }
  TReportPanel* PDetail() const { return band(BandKind::Detail); }
  TReportPanel* PFooter() const { return band(BandKind::Footer); }
  THRuler* HRuler1() const { return ruler_; }
  QTextEdit* MemoControl() const { return memo_; }
  QMenu* memoMenu() const { return memoMenu_; }
  ReportDesign& design() { return design_; }

  // The commands, as the controls give them.
  void toolClicked(TRPanelState state);
  void SaveButtonClick();
  void CancelButtonClick();
  void ChangeLayoutClick();
  void DefaultFontbuttonClick();
  void memoFontClick();
  void setMemoAlignment(int alignment);
  void moveRecord(int which);  // 0 first, 1 previous, 2 next, 3 last

  // Arranges the page after a change of a band, size, font or layout.
  void ArrangePage();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 public slots:
  void done(int result) override;

 private:
  void FormActivate();
  void buildTools(QWidget* bar);
  void backToSelection();
  void bandBoxClicked(int band, bool on);
  void giveHeight(int band, int height);
  void showMemo();
  void refreshBands();
  int& storedHeight(int band);
  bool bandUsed(int band) const;

  ReportDesignerContext context_;
  ReportDesign& design_;
  int ppi_;
  bool activated_ = false;
  bool arranging_ = false;
  // A sizer being dragged: the band, its height and the pointer's screen y
  // at the press.
  int sizing_ = -1;
  int sizingHeight_ = 0;
  int sizingY_ = 0;

  std::array<TReportPanel*, 3> panels_{};
  QScrollArea* area_ = nullptr;
  QWidget* page_ = nullptr;
  THRuler* ruler_ = nullptr;
  std::array<QWidget*, 4> captions_{};    // header, detail, memo, footer
  std::array<QCheckBox*, 4> useBoxes_{};  // UseHeader, UseDetail, UseMemo, UseFooter
  std::array<QFrame*, 4> sizers_{};
  QToolButton* memoProperties_ = nullptr;
  QTextEdit* memo_ = nullptr;
  QMenu* memoMenu_ = nullptr;
  std::array<QAction*, 3> alignActions_{};  // left, right, centred (0, 1, 2)
  QButtonGroup* tools_ = nullptr;
  QToolButton* pointer_ = nullptr;
  QToolButton* showGrid_ = nullptr;
  QToolButton* snapToGrid_ = nullptr;
  QToolButton* fieldNames_ = nullptr;
  QLabel* layout_ = nullptr;
  QLineEdit* description_ = nullptr;
  QPushButton* defaultFont_ = nullptr;
};

}  // namespace reports
