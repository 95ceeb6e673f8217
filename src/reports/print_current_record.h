// TPrintCurrentRecord, "Print Current Record": the fields of the record on
// screen to print (all ticked when it opens; "All" ticks or clears them
// all), and Print or Preview of the one-record sheet.
#pragma once

#include <QDialog>
#include <memory>

#include "reports/single_record_print.h"

class QCheckBox;
class QHBoxLayout;
class QPushButton;

namespace reports {

inline constexpr int kPrintCurrentRecordHelpContext = 1136;

class TPrintCurrentRecord : public QDialog {
  Q_OBJECT

 public:
  // context.cursor stands on the record to print.
  explicit TPrintCurrentRecord(const ReportWindowContext& context, QWidget* parent = nullptr);
  ~TPrintCurrentRecord() override;

  // The ticked fields, in print order.
  PrintChoices choices() const;

  void AllClick();
  // Prints (or previews) the record with the ticked fields.
  void DoPrint(bool preview);
  void PrinterSetupClick();

  // The status line the last run ended with.
  const QString& lastEndLine() const { return endLine_; }

 private:
  QPushButton* addButton(const QString& text, const char* name, const QString& whatsThis);
  platform::PrintCanvas& printer();

  ReportWindowContext context_;
  std::unique_ptr<platform::PrintCanvas> printer_;
  QHBoxLayout* buttons_ = nullptr;
  QCheckBox* all_ = nullptr;
  std::array<QCheckBox*, kPrintFieldCount> boxes_{};
  QString endLine_;
};

}  // namespace reports
