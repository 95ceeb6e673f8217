// make_report_design HOME [--description "DESCRIPTION"]
//
// Stores the report benchmark's designed report in the program folder
// HOME's REPORT.DBF with its layout file in sysdata: Letter portrait,
// half-inch margins, no header or footer, and a one-line detail band (a
// sixth of an inch, 60 to a page) holding the last name, first name, city,
// state and ZIP code of each record.
#include <QApplication>
#include <QTextStream>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "data/system_tables.h"
#include "layout/text_objects.h"
#include "platform/batch_ui.h"
#include "printing/design_list.h"
#include "reports/report_layout_file.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTextStream err(stderr);
  const QStringList args = QApplication::arguments().mid(1);
  QString home, description = QStringLiteral("Bench list");
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == "--description" && i + 1 < args.size()) {
      description = args[++i];
    } else if (home.isEmpty()) {
      home = args[i];
    } else {
      err << "usage: make_report_design HOME [--description DESCRIPTION]\n";
      return 2;
    }
  }
  if (home.isEmpty()) {
    err << "usage: make_report_design HOME [--description DESCRIPTION]\n";
    return 2;
  }
  const int ppi = layout::screenPixelsPerInch();
  reports::ReportDesign report;
  report.vars = reports::ReportVars::newReport(ppi);
  report.vars.useHeader = false;
  report.vars.headerHeight = 0;
  report.vars.detailHeight = ppi / 6;
  const struct {
    const char* field;
    const char* label;
    int left;  // hundredths of an inch
    int width;
  } columns[] = {{"LNAME", "Last Name", 0, 175},
                 {"FNAME", "First Name", 175, 150},
                 {"CITY", "City", 325, 200},
                 {"STATE", "State", 525, 60},
                 {"ZIP", "Zip/Postal Code", 585, 120}};
  for (const auto& c : columns) {
    auto field = std::make_unique<layout::TGPDLabel>();
    field->setDataFieldName(c.field);
    field->setDataFieldDescript(c.label);
    report.detail().placeObject(std::move(field),
                                {c.left * ppi / 100, 0, c.width * ppi / 100, ppi / 6});
  }

  platform::BatchUi ui(err, true);
  const QString sysdata = home + "/sysdata/";
  data::SystemTables tables(sysdata, ui);
  data::RecordCursor cursor;
  data::Apollo engine(&cursor);
  if (!tables.openReportTable(cursor, engine)) return 1;
  const printing::DesignFiles files(sysdata, 'R');
  const QString name = files.nextName();
  QString error;
  if (!report.save(files.pathOf(name), ppi, &error)) {
    err << error << "\n";
    return 1;
  }
  if (!cursor.append() || !cursor.setText("DESCRIPT", description) ||
      !cursor.setText("LAYOUT", "Letter Size, Portrait") || !cursor.setText("BINARY", name) ||
      !cursor.post()) {
    err << "Unable to store the report\n";
    return 1;
  }
  return 0;
}
