#include "labels/label_batch.h"

#include <QFileInfo>

#include "data/address_file.h"
#include "data/system_tables.h"
#include "labels/label_definition.h"
#include "labels/label_design_rules.h"
#include "labels/label_print_job.h"
#include "labels/label_template_lookup.h"
#include "labels/presort.h"
#include "layout/design.h"
#include "layout/imb_barcode.h"
#include "layout/layout_values.h"

namespace labels {

printing::BatchCommandOptions labelsCommandOptions() {
  return {{"design", "template", "start-cell", "imb"}, {"presort"}};
}

namespace {

// The run with its output on the session's stream instead of a status
// window: the same walk, no Cancel.
printing::PrintStatusOutcome runWithoutWindow(platform::PrintCanvas& canvas, LabelRun& run) {
  canvas.onBeforePrint = nullptr;
  canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintLabels(c); };
  printing::PrintStatusOutcome outcome;
  outcome.job = canvas.runPrintJob();
  canvas.onPrint = nullptr;
  return outcome;
}

}  // namespace

int runLabelsCommand(printing::BatchSession& session, const LabelRunAdjustment& adjust) {
  const printing::BatchArguments& args = session.arguments();
  platform::Ui& ui = session.ui();
  const QString design = args.options.value("design");
  const QString stock = args.options.value("template");
  if (design.isEmpty() == stock.isEmpty()) {
    session.report(QStringLiteral("Give either --design DESCRIPTION or --template DESCRIPTION."));
    return 1;
  }

  // A stored design holds its own barcodes; the one a template starts with
  // can be given one here.
  layout::ImbSettings imb;
  const bool withImb = args.options.contains("imb");
  if (withImb) {
    QString wrong;
    if (stock.isEmpty()) {
      session.report(
          QStringLiteral("--imb goes with --template; a stored design holds its own "
                         "barcodes."));
      return 1;
    }
    if (!layout::parseImbOption(args.options.value("imb"), &imb, &wrong)) {
      session.report(wrong);
      return 1;
    }
  }

  // The design: a stored one, or the one a new design starts with.
  LabelPrintRequest request;
  data::SystemTables tables(session.sysdataFolder(), ui);
  {
    data::RecordCursor cursor;
    data::Apollo engine(&cursor);
    const bool opened = design.isEmpty() ? tables.openTemplateTable(cursor, engine)
                                         : tables.openLabelTable(cursor, engine);
    if (!opened) return 1;
    LabelDefinition found;
    if (!findByDescription(cursor, design.isEmpty() ? stock : design, &found)) {
      session.report(design.isEmpty()
                         ? QStringLiteral("No label template is called \"%1\".").arg(stock)
                         : QStringLiteral("No label design is called \"%1\".").arg(design));
      return 1;
    }
    if (design.isEmpty()) {
      request.definition = newLabelDefinition();
      takeTemplate(request.definition, found);
      request.definition.description = stock;
    } else {
      request.definition = found;
    }
  }
  const LabelDefinition& def = request.definition;
  // Checked here, before the start cell is weighed against the sheet, as
  // well as by the run itself.
  const QString problem = stockProblem(def);
  if (!problem.isEmpty()) {
    ui.infoBox(problem);
    return 1;
  }
  if (withImb && !wideEnoughForImb(def.labelWidth)) {
    ui.infoBox(kImbToolRefused);
    return 1;
  }

  layout::Design labelDesign(layout::DesignKind::Label);
  labelDesign.DataSet = &session.cursor();
  labelDesign.EngineTable = &session.engine();
  data::setNameAndAddressFieldsVisible(session.cursor(), true);
  if (!stock.isEmpty()) {
    // The design a new one starts with, made here as the designer makes it.
    labelDesign.setSize(
        labelPixels(def.labelWidth, def.labelHeight, layout::screenPixelsPerInch()));
    layout::TGGraphicControl* block = addStartingAddressBlock(labelDesign, layout::LayoutFont());
    if (withImb) addImbAtFoot(labelDesign, imb, block);
    request.designBuilt = true;
  }

  // The records.
  if (!session.chooseRecords(&request.scope)) return 1;
  request.presort = args.flags.contains("presort");

  if (args.options.contains("start-cell")) {
    bool ok = false;
    const int n = args.options.value("start-cell").toInt(&ok);
    if (!ok || n < 1 || n > cellCount(def)) {
      session.report(QStringLiteral("--start-cell must lie between 1 and %1, the labels on one "
                                    "sheet.")
                         .arg(cellCount(def)));
      return 1;
    }
    request.firstCell = n - 1;
  }
  // Sheets of up to 300 labels print every cell; larger ones (a table edited
  // by hand) leave the rest empty, as on the screen.

  printing::PrintServices services = session.printServices();
  LabelPrintHooks hooks;
  const QString pdf = args.pdf;
  hooks.printerCanvas = [services, pdf]() -> std::unique_ptr<platform::PrintCanvas> {
    auto canvas = printing::makePrinterCanvas(services);
    if (!pdf.isEmpty()) canvas->setPdfFileName(QFileInfo(pdf).absoluteFilePath());
    return canvas;
  };
  hooks.runStatus = [](platform::PrintCanvas& canvas, LabelRun& run, bool) {
    return runWithoutWindow(canvas, run);
  };
  hooks.presort = [&session] {
    PresortRun presort(session.cursor(), session.programFolder(), session.ui());
    return presort.doTheSort({}) == PresortRun::Outcome::kCompleted;
  };
  if (adjust) adjust(request, hooks);
  LabelPrintJob job(labelDesign, session.engine(), ui, services, session.programFolder(), hooks);
  bool presortValid = false;
  const LabelJobEnd end = job.DoPrint(request, &presortValid);
  if (!job.endLine().isEmpty()) session.report(job.endLine().trimmed());
  return end == LabelJobEnd::Completed ? 0 : 1;
}

}  // namespace labels
