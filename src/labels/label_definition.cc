// LabelDefinition: defaults, sheet geometry, reading and writing the record,
// and the paper codes.
#include "labels/label_definition.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace labels {

// The member defaults already give the Avery 5160 geometry: 3 across, 10 down, 2.625 x 1 inch
// labels on letter paper. Only the text fields are filled in here.
LabelDefinition newLabelDefinition() {
  LabelDefinition def;
  def.description = "<New Label>";
  def.printer = "LJ";
  def.templateDescription = "Avery 5160  Address";
  def.manufacturer = "AVERY";
  def.productType = "ADDRESS/SHIPPING LABELS";
  return def;
}

// For 5160, column 2 and row 9 give x = 0.188 + 2 * 2.765 = 5.718 and y = 0.5 + 9 * 1.01 = 9.59.
// The sums are done in double from the float fields.
QPointF cellOrigin(const LabelDefinition& def, int column, int row) {
  double x = double(def.leftMargin) + column * double(def.horizPitch);
  double y = double(def.topMargin) + row * double(def.vertPitch);
  if (def.midExtraX > 0 && column >= def.across / 2) x += def.midExtraX;
  if (def.midExtraY > 0 && row >= def.down / 2) y += def.midExtraY;
  return {x, y};
}

QPointF cellOrigin(const LabelDefinition& def, int index) {
  // A zero or negative across is treated as 1 so the division is defined. With across = 3, index 7
  // is column 1, row 2.
  int across = def.across > 0 ? def.across : 1;
  return cellOrigin(def, index % across, index / across);
}

QRectF cellRect(const LabelDefinition& def, int index) {
  return {cellOrigin(def, index), QSizeF(def.labelWidth, def.labelHeight)};
}

int cellCount(const LabelDefinition& def) {
  // The result is zero when either count is not positive. Loops bounded by it then draw or print
  // nothing.
  return def.across > 0 && def.down > 0 ? def.across * def.down : 0;
}

namespace {

// Lengths are kept to thousandths of an inch; single-precision sums of them
// may miss an edge by a little more than nothing.
constexpr double kEdgeTolerance = 0.0005;

// The value is rounded to thousandths, and trailing zeros are removed together with a bare point.
// For example, 8.5 becomes "8.500" and then "8.5", and 11 becomes "11".
QString inchesText(double v) {
  return QString::number(std::round(v * 1000.0) / 1000.0, 'f', 3)
      .remove(QRegularExpression("\\.?0+$"));
}

}  // namespace

// The checks run in order, and only the first problem found is reported.
QString stockProblem(const LabelDefinition& def) {
  // Written as "not greater" so that a value that is no number fails too.
  if (def.across < 1) return QStringLiteral("Across must be at least 1");
  if (def.down < 1) return QStringLiteral("Down must be at least 1");
  if (!(def.labelHeight > 0)) return QStringLiteral("Label Height must be more than 0");
  if (!(def.labelWidth > 0)) return QStringLiteral("Label Width must be more than 0");
  // The pitch is only checked when there are at least two columns, or two rows for the vertical
  // pitch.
  if (def.across >= 2 && !(def.horizPitch >= def.labelWidth))
    return QStringLiteral("Horizontal Pitch must be at least = Label Width");
  if (def.down >= 2 && !(def.vertPitch >= def.labelHeight))
    return QStringLiteral("Vertical Pitch must be at least = Label Height");
  if (!(def.sheetWidth >= 0.3f)) return QStringLiteral("Page Width must be at least .3 inch");
  if (!(def.sheetDepth >= 0.3f)) return QStringLiteral("Page Height must be at least .3 inches");
  if (!(def.leftMargin >= 0)) return QStringLiteral("Left Margin must not be negative");
  if (!(def.topMargin >= 0)) return QStringLiteral("Top Margin must not be negative");
  // The last cell already includes the middle offsets. For 5160, right = 5.718 + 2.625 = 8.343 and
  // bottom = 9.59 + 1 = 10.59, both on the 8.5 x 11 sheet.
  const QPointF last = cellOrigin(def, def.across - 1, def.down - 1);
  const double right = last.x() + double(def.labelWidth);
  const double bottom = last.y() + double(def.labelHeight);
  if (!(right <= double(def.sheetWidth) + kEdgeTolerance)) {
    return QStringLiteral(
               "The last column of labels ends %1 inches from the left edge, beyond the Page "
               "Width of %2 inches: Left Margin, Horizontal Pitch, Across or Label Width is too "
               "large")
        .arg(inchesText(right), inchesText(def.sheetWidth));
  }
  if (!(bottom <= double(def.sheetDepth) + kEdgeTolerance)) {
    return QStringLiteral(
               "The last row of labels ends %1 inches from the top edge, beyond the Page Height "
               "of %2 inches: Top Margin, Vertical Pitch, Down or Label Height is too large")
        .arg(inchesText(bottom), inchesText(def.sheetDepth));
  }
  return QString();
}

namespace {

bool hasColumn(const data::RecordCursor& cursor, const char* name) {
  // A closed cursor counts as lacking every column, so reads keep their defaults and writes skip
  // every field.
  return cursor.isOpen() && xbase::findField(cursor.fileFields(), name) >= 0;
}

void readText(const data::RecordCursor& c, const char* name, QString& out) {
  if (hasColumn(c, name)) out = c.text(name);
}

template <typename T>
void readNumber(const data::RecordCursor& c, const char* name, T& out) {
  // A missing column leaves out unchanged. Text that is not a finite number sets it to 0, which
  // stockProblem refuses for sizes and counts.
  if (!hasColumn(c, name)) return;
  bool ok = false;
  double v = c.text(name).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) {
    out = T(0);
    return;
  }
  // A hand-edited row may hold any number; the stock check refuses what is
  // out of range, but the conversion itself must stay defined.
  if constexpr (std::is_integral_v<T>) {
    // Only the integer counts are clamped. For example, "1e12" in NBRACROSS becomes the largest
    // int. Float fields are converted as they are.
    v = std::clamp(v, double(std::numeric_limits<T>::min()), double(std::numeric_limits<T>::max()));
  }
  out = T(v);
}

}  // namespace

LabelDefinition readLabelDefinition(const data::RecordCursor& c) {
  // Reading starts from the member defaults, not from newLabelDefinition. Text columns a table
  // lacks therefore stay empty.
  LabelDefinition def;
  readText(c, "DESCRIPT", def.description);
  readText(c, "PRINTER", def.printer);
  readNumber(c, "LBLHEIGHT", def.labelHeight);
  readNumber(c, "LBLWIDTH", def.labelWidth);
  readNumber(c, "NBRACROSS", def.across);
  readNumber(c, "NBRDOWN", def.down);
  readNumber(c, "TOPMARG", def.topMargin);
  readNumber(c, "LEFTMARG", def.leftMargin);
  readNumber(c, "HORIZPITCH", def.horizPitch);
  readNumber(c, "VERTPITCH", def.vertPitch);
  readNumber(c, "SHEETWIDTH", def.sheetWidth);
  readNumber(c, "SHEETDEPTH", def.sheetDepth);
  readText(c, "PAPERSIZE", def.paperSize);
  readText(c, "LBLSHAPE", def.shape);
  readText(c, "TPLDESCRIP", def.templateDescription);
  readText(c, "MANUFAC", def.manufacturer);
  readText(c, "PRODTYPE", def.productType);
  readNumber(c, "MIDEXTRAX", def.midExtraX);
  readNumber(c, "MIDEXTRAY", def.midExtraY);
  readText(c, "ART", def.art);
  readText(c, "BINARY", def.binary);
  return def;
}

// Lengths are written with three decimals and counts with none, so 2.625 is written as "2.625" and
// 3 as "3". Columns the table lacks are skipped. The first setText that fails is returned, and the
// fields written before it stay set.
xbase::Status writeLabelDefinition(data::RecordCursor& c, const LabelDefinition& def) {
  auto num = [](double v, int decimals) { return QString::number(v, 'f', decimals); };
  const std::pair<const char*, QString> values[] = {
      {"DESCRIPT", def.description},
      {"PRINTER", def.printer},
      {"LBLHEIGHT", num(def.labelHeight, 3)},
      {"LBLWIDTH", num(def.labelWidth, 3)},
      {"NBRACROSS", num(def.across, 0)},
      {"NBRDOWN", num(def.down, 0)},
      {"TOPMARG", num(def.topMargin, 3)},
      {"LEFTMARG", num(def.leftMargin, 3)},
      {"HORIZPITCH", num(def.horizPitch, 3)},
      {"VERTPITCH", num(def.vertPitch, 3)},
      {"SHEETWIDTH", num(def.sheetWidth, 3)},
      {"SHEETDEPTH", num(def.sheetDepth, 3)},
      {"PAPERSIZE", def.paperSize},
      {"LBLSHAPE", def.shape},
      {"TPLDESCRIP", def.templateDescription},
      {"MANUFAC", def.manufacturer},
      {"PRODTYPE", def.productType},
      {"MIDEXTRAX", num(def.midExtraX, 3)},
      {"MIDEXTRAY", num(def.midExtraY, 3)},
      {"ART", def.art},
      {"BINARY", def.binary},
  };
  for (const auto& [name, value] : values) {
    if (!hasColumn(c, name)) continue;
    xbase::Status s = c.setText(name, value);
    if (!s) return s;
  }
  return {};
}

void takeTemplate(LabelDefinition& def, const LabelDefinition& tpl) {
  // The description and layout file are saved before the assignment, which would otherwise
  // overwrite them with the template's own values.
  QString description = def.description;
  QString binary = def.binary;
  def = tpl;
  def.description = description;
  def.binary = binary;
  // The template's own description becomes this definition's templateDescription.
  def.templateDescription = tpl.description;
}

// The geometry, paper size, shape, description and layout file are left as they are.
void makeUserDefined(LabelDefinition& def) {
  def.templateDescription.clear();
  def.printer.clear();
  def.manufacturer = "USER";
  def.productType.clear();
  def.midExtraX = 0;
  def.midExtraY = 0;
  def.art.clear();
}

const std::vector<PaperCode>& paperCodes() {
  // The list is a function-local static built once on first use, so pointers returned by
  // findPaperCode stay valid for the whole program.
  static const std::vector<PaperCode> codes = {
      {"LTR", "Letter (8.5 x 11\")", true, 8.5, 11, 215.9, 279.4, false, PaperRequest::kLetter},
      {"LTRL", "Letter Landscape (11 x 8.5\")", true, 11, 8.5, 279.4, 215.9, true,
       PaperRequest::kLetter},
      {"A4", "A4 (210 x 297mm)", true, 8.27, 11.69, 210.058, 296.926, false, PaperRequest::kA4},
      {"A4L", "A4 Landscape ( 297 x 210mm)", true, 11.69, 8.27, 296.926, 210.058, true,
       PaperRequest::kA4},
      {"A5", "A5 (148 x 210mm)", true, 5.82, 8.27, 147.828, 210.058, false, PaperRequest::kA5},
      {"USERP", "Other Portrait (User Defined)", false, 0, 0, 0, 0, false, PaperRequest::kCustom},
      {"USERL", "Other Landscape (User Defined)", false, 0, 0, 0, 0, true, PaperRequest::kCustom},
  };
  return codes;
}

// Blanks on both sides are removed before an exact, case-sensitive comparison.
const PaperCode* findPaperCode(const QString& code) {
  QString trimmed = code.trimmed();
  for (const PaperCode& p : paperCodes()) {
    if (p.code == trimmed) return &p;
  }
  return nullptr;
}

bool isLandscapePaper(const QString& code) {
  QString c = code.trimmed();
  // These are the same three codes whose entries in the paper list are marked landscape.
  return c == "LTRL" || c == "A4L" || c == "USERL";
}

PaperRequest paperRequest(const QString& code) {
  const PaperCode* p = findPaperCode(code);
  // Unknown codes, including an empty one, ask for a custom size.
  return p ? p->request : PaperRequest::kCustom;
}

}  // namespace labels
