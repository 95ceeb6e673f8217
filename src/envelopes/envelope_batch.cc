/*
 * Runs the envelopes batch command. It takes either a stored design found by its description or a
 * design built for a size code, optionally with an Intelligent Mail barcode. It then chooses the
 * records and prints through EnvelopePrintJob, whose status walk is replaced by a run without a
 * window. buildSizeDesign lays an address block and one barcode into the address zone of the USPS
 * template. The command returns 0 only when the job completes.
 */
#include "envelopes/envelope_batch.h"

#include <QFileInfo>

#include "data/address_file.h"
#include "data/system_tables.h"
#include "envelopes/envelope_panel.h"
#include "envelopes/envelope_print_job.h"
#include "envelopes/envelope_sizes.h"
#include "layout/barcode_objects.h"
#include "layout/design.h"
#include "layout/design_screen_rules.h"
#include "layout/imb_barcode.h"
#include "layout/multiline_objects.h"

namespace envelopes {

printing::BatchCommandOptions envelopesCommandOptions() {
  return {{"design", "size", "imb"}, {}};
}

namespace {

// Room kept around the block inside the address area (at the top, room for
// the zone's caption on the design screen), and the POSTNET object's height
// (its bars are an eighth of an inch).
constexpr int kInset = 4;
constexpr int kTopInset = 16;
constexpr int kPostnetHeight = 16;

// The walk with its output on the session's stream instead of a status
// window: the same walk, no Cancel.
printing::PrintStatusOutcome runWithoutWindow(platform::PrintCanvas& canvas, EnvelopeRun& run) {
  // The hooks capture run by reference and are cleared after the job, so the canvas keeps nothing
  // that points at it.
  canvas.onBeforePrint = [&run](platform::PrintCanvas& c) { run.BeforePrintEnvelope(c); };
  canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintEnvelope(c); };
  printing::PrintStatusOutcome outcome;
  outcome.job = canvas.runPrintJob();
  canvas.onBeforePrint = nullptr;
  canvas.onPrint = nullptr;
  return outcome;
}

// The stored design whose description is text (trailing blanks and letter
// case aside).
bool findDesign(data::RecordCursor& cursor, const QString& text, EnvelopeDefinition* out) {
  // Deleted records are skipped, and the first match in cursor order wins.
  for (cursor.first(); !cursor.eof(); cursor.next()) {
    if (cursor.deleted()) continue;
    const EnvelopeDefinition def = readEnvelopeDefinition(cursor);
    // trimmed() drops leading as well as trailing blanks on both sides.
    if (def.description.trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
      *out = def;
      return true;
    }
  }
  return false;
}

}  // namespace

void buildSizeDesign(layout::Design& design, int code, const layout::ImbSettings* imb) {
  const int ppi = layout::screenPixelsPerInch();
  // The envelope's size in inches is turned into screen pixels at the screen's resolution.
  const QSize size = layout::designPixels(envelopeWidth(code), envelopeHeight(code), ppi);
  design.clear();
  design.setSize(size);
  const UspsZone area = uspsTemplate(size.width(), size.height(), 1.0f, ppi)[2];
  // The points are inclusive, hence the -1. The inset is then 4 pixels at the sides and foot and
  // 16 at the top.
  const QRect inside = QRect(QPoint(area.x1, area.y1), QPoint(area.x2 - 1, area.y2 - 1))
                           .adjusted(kInset, kTopInset, -kInset, -kInset);

  auto block = std::make_unique<layout::TGDMultiLineAddressLabel>();
  block->loaded();
  layout::LayoutFont font;
  font.name = QStringLiteral("Arial");
  font.size = 12;
  block->setFont(font);
  if (imb) {
    // The barcode keeps its printed size, at the foot of the address area.
    auto o = std::make_unique<layout::TGIMBarCode>();
    o->loaded();
    o->setZipCodeField(QStringLiteral("ZIP"));
    o->applySettings(*imb);
    const QSize own = o->boundsRect().size();
    // The block takes the area above the barcode, less a kInset gap.
    design.placeObject(std::move(block), inside.adjusted(0, 0, 0, -(own.height() + kInset)));
    // The barcode's bottom row is inside.bottom(). For example, a bottom of 200 and a height of 30
    // give rows 171 to 200.
    design.placeObject(std::move(o),
                       QRect(QPoint(inside.left(), inside.bottom() + 1 - own.height()), own));
    design.refreshData();
    return;
  }
  // Without --imb the block leaves 16 + 4 pixels at the foot for POSTNET.
  design.placeObject(std::move(block), inside.adjusted(0, 0, 0, -(kPostnetHeight + kInset)));

  auto postnet = std::make_unique<layout::TGPostNetBarCode>();
  postnet->loaded();
  postnet->setZipCodeField(QStringLiteral("ZIP"));
  postnet->setAddressField(QStringLiteral("STREET"));
  // POSTNET spans the whole inside width.
  design.placeObject(std::move(postnet), QRect(inside.left(), inside.bottom() + 1 - kPostnetHeight,
                                               inside.width(), kPostnetHeight));
  design.refreshData();
}

int runEnvelopesCommand(printing::BatchSession& session, const EnvelopeRunAdjustment& adjust) {
  const printing::BatchArguments& args = session.arguments();
  platform::Ui& ui = session.ui();
  const QString designName = args.options.value("design");
  const QString sizeText = args.options.value("size");
  // Equal emptiness means both options or neither were given; exactly one is needed.
  if (designName.isEmpty() == sizeText.isEmpty()) {
    session.report(QStringLiteral("Give either --design DESCRIPTION or --size CODE."));
    return 1;
  }

  // A stored design holds its own barcodes; the one made for a size can be
  // given an Intelligent Mail barcode here.
  layout::ImbSettings imb;
  const bool withImb = args.options.contains("imb");
  if (withImb) {
    QString wrong;
    if (sizeText.isEmpty()) {
      session.report(
          QStringLiteral("--imb goes with --size; a stored design holds its own barcodes."));
      return 1;
    }
    if (!layout::parseImbOption(args.options.value("imb"), &imb, &wrong)) {
      session.report(wrong);
      return 1;
    }
  }

  EnvelopePrintRequest request;
  request.printerPreferences = false;
  if (!designName.isEmpty()) {
    data::SystemTables tables(session.sysdataFolder(), ui);
    data::RecordCursor cursor;
    data::Apollo engine(&cursor);
    if (!tables.openEnvelopeTable(cursor, engine)) return 1;
    if (!findDesign(cursor, designName, &request.definition)) {
      session.report(QStringLiteral("No envelope design is called \"%1\".").arg(designName));
      return 1;
    }
  } else {
    const EnvelopeSize* size = envelopeSizeFromText(sizeText);
    if (!size) {
      session.report(QStringLiteral("\"%1\" is no envelope size: give a size code (19 to 23, "
                                    "27, 28 or 30 to 38) or its entry in the Envelope Size list.")
                         .arg(sizeText));
      return 1;
    }
    request.definition.description = size->entry.trimmed();
    request.definition.code = size->code;
    // Marks the design as built here, not read from the table.
    request.designBuilt = true;
  }

  layout::Design design(layout::DesignKind::Envelope);
  design.DataSet = &session.cursor();
  design.EngineTable = &session.engine();
  data::setNameAndAddressFieldsVisible(session.cursor(), true);
  if (request.designBuilt)
    buildSizeDesign(design, request.definition.code, withImb ? &imb : nullptr);

  if (!session.chooseRecords(&request.scope)) return 1;

  printing::PrintServices services = session.printServices();
  auto printer = printing::makePrinterCanvas(services);
  // An absolute path, so the PDF lands where the argument means regardless of any later change of
  // folder.
  if (!args.pdf.isEmpty()) printer->setPdfFileName(QFileInfo(args.pdf).absoluteFilePath());
  EnvelopePrintHooks hooks;
  // The bool argument is ignored, so every status walk runs without a window.
  hooks.runStatus = [](platform::PrintCanvas& canvas, EnvelopeRun& run, bool) {
    return runWithoutWindow(canvas, run);
  };
  // The adjustment may change both the request and the hooks before the job is built.
  if (adjust) adjust(request, hooks);
  EnvelopePrintJob job(design, session.engine(), ui, services, session.programFolder(), *printer,
                       hooks);
  const EnvelopeJobEnd end = job.DoPrint(request);
  if (!job.endLine().isEmpty()) session.report(job.endLine().trimmed());
  // Any other end gives 1, like every early return.
  return end == EnvelopeJobEnd::Completed ? 0 : 1;
}

}  // namespace envelopes
