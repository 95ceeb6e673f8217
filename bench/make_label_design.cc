// make_label_design: stores the label design the label benchmark prints, in
// a program folder, as the label setup screen's New and Save would: a row of
// sysdata/LABEL.DBF on Avery 5160 stock, and its layout file holding the
// address block a new design starts with and, below it, a POSTNET code of the
// ZIP and STREET fields (9-digit type: ZIP+4 at most, 2.39 in, so it stays
// on the 2.625 in label; the 11-digit code with the delivery point would
// run 2.85 in, into the next label).
//
//   make_label_design PROGRAM_FOLDER [--description TEXT] [--no-postnet]
//
// --no-postnet leaves the barcode out (what it costs a run).
// A design of that description that is already there keeps its row and gets
// its layout written anew, so the tool can run before every benchmark.
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include "data/apollo.h"
#include "data/layout_names.h"
#include "data/program_folder.h"
#include "data/record_cursor.h"
#include "data/system_tables.h"
#include "labels/label_definition.h"
#include "labels/label_design_rules.h"
#include "layout/barcode_objects.h"
#include "layout/design.h"
#include "layout/layout_values.h"
#include "platform/batch_ui.h"

namespace {

// The design's objects on a page the size of one label.
bool writeLayout(const labels::LabelDefinition& def, platform::Ui& ui, const QString& path,
                 bool postnet) {
  layout::Design design(layout::DesignKind::Label);
  const QSize size =
      labels::labelPixels(def.labelWidth, def.labelHeight, layout::screenPixelsPerInch());
  design.setSize(size);
  auto save = [&] {
    QString error;
    if (design.save(path, &error)) return true;
    ui.infoBox(error);
    return false;
  };
  // The barcode's full bars are an eighth of an inch high; it takes the
  // bottom of the label and the address block keeps what is above it.
  const int ppi = layout::screenPixelsPerInch();
  const int barcodeHeight = ppi / 8 + 1;
  const int barcodeTop = size.height() - 5 - barcodeHeight;
  layout::TGGraphicControl* block = labels::addStartingAddressBlock(design, layout::LayoutFont());
  const QRect b = block->boundsRect();
  block->setBounds(b.left(), b.top(), b.width(), barcodeTop - 2 - b.top());
  if (!postnet) return save();

  auto code = std::make_unique<layout::TGPostNetBarCode>();
  code->setZipCodeField(QStringLiteral("ZIP"));
  code->setAddressField(QStringLiteral("STREET"));
  code->setBarCodeType(layout::TPostNetBarCodeType::pnbc9Digit);
  design.placeObject(std::move(code), QRect(b.left(), barcodeTop, b.width(), barcodeHeight));
  return save();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTextStream err(stderr);
  QStringList args = QGuiApplication::arguments().mid(1);
  QString description = QStringLiteral("Bench 5160");
  const int at = args.indexOf("--description");
  if (at >= 0 && at + 1 < args.size()) {
    description = args[at + 1];
    args.remove(at, 2);
  }
  const bool postnet = !args.removeOne(QStringLiteral("--no-postnet"));
  if (args.size() != 1) {
    err << "usage: make_label_design PROGRAM_FOLDER [--description TEXT] [--no-postnet]\n";
    return 2;
  }
  const QString folder = QDir(args[0]).absolutePath() + '/';
  QString sysdata = data::findFileNoCase(folder, QStringLiteral("sysdata"));
  if (!QDir().mkpath(sysdata)) {
    err << "Unable to create " << sysdata << '\n';
    return 1;
  }
  sysdata += '/';

  platform::BatchUi ui(err, false);
  data::SystemTables tables(sysdata, ui);
  data::RecordCursor cursor;
  data::Apollo engine(&cursor);
  if (!tables.openLabelTable(cursor, engine)) return 1;

  labels::LabelDefinition def = labels::newLabelDefinition();
  def.description = description;
  bool found = false;
  for (cursor.first(); !cursor.eof(); cursor.next()) {
    if (cursor.deleted() || cursor.text("DESCRIPT").trimmed() != description) continue;
    const labels::LabelDefinition stored = labels::readLabelDefinition(cursor);
    if (!data::layoutFilePath(sysdata, stored.binary).isEmpty()) {
      def.binary = stored.binary.trimmed();
      found = true;
    }
    break;
  }
  if (!found) def.binary = data::nextLayoutFileName(sysdata, QLatin1Char('L'));
  if (def.binary.isEmpty()) {
    err << "Every label layout file name in " << sysdata << " is taken.\n";
    return 1;
  }

  // The file first: a row never names a layout that was not written.
  if (!writeLayout(def, ui, data::layoutFilePath(sysdata, def.binary), postnet)) {
    err << "Unable to write the layout file " << def.binary << '\n';
    return 1;
  }
  if (!found) {
    xbase::Status s = cursor.append();
    if (s) s = labels::writeLabelDefinition(cursor, def);
    if (s) s = cursor.post();
    if (!s) {
      cursor.cancel();
      err << "Unable to save the label definition: " << QString::fromStdString(s.toString())
          << '\n';
      return 1;
    }
  }
  err << (found ? "Rewrote " : "Stored ") << '"' << description << "\" with layout " << def.binary
      << '\n';
  return 0;
}
