// The template window's entries, opening position and view expression.
#include "labels/label_template_query.h"

#include "data/expr_literal.h"

namespace labels {

// The list is built once and returned by reference. positionLabelCombos and buildLabelQuery
// compare against these exact strings, so the entries and those comparisons must change together.
const QStringList& manufacturerEntries() {
  static const QStringList entries = {"Avery Laserjet",    "Avery Inkjet",
                                      "Avery Dot Matrix",  "Costar LabelPrinter",
                                      "Dymo LabelPrinter", "Brother LabelPrinter"};
  return entries;
}

const QStringList& productTypeEntries() {
  static const QStringList entries = {"All",
                                      "Address/Shipping Labels",
                                      "Card Products",
                                      "Diskette Labels",
                                      "File Folder Labels",
                                      "Index Products",
                                      "Miscellaneous"};
  return entries;
}

// Maker and printer class are compared upper-cased. "USER" stands for a user-defined stock: it
// opens on Avery Laserjet address labels and clears seekTemplate. Example: ("avery", "ij", "card
// products") gives "Avery Inkjet" and "Card Products". Any maker or class not matched, such as
// Avery with "LJ", lands on "Avery Laserjet". A product type not in the list falls back to "All".
TemplatePosition positionLabelCombos(const QString& manufacturer, const QString& printer,
                                     const QString& productType) {
  TemplatePosition pos;
  QString maker = manufacturer.trimmed().toUpper();
  QString cls = printer.trimmed().toUpper();
  QString type = productType.trimmed();
  if (maker == "USER") {
    maker = "AVERY";
    cls = "LJ";
    type = "ADDRESS/SHIPPING LABELS";
    pos.seekTemplate = false;
  }
  if (maker == "AVERY" && cls == "IJ") {
    pos.manufacturerEntry = "Avery Inkjet";
  } else if (maker == "AVERY" && cls == "DM") {
    pos.manufacturerEntry = "Avery Dot Matrix";
  } else if (maker == "COSTAR") {
    pos.manufacturerEntry = "Costar LabelPrinter";
  } else if (maker == "DYMO") {
    // Roll-label makers reopen on their own list.
    pos.manufacturerEntry = "Dymo LabelPrinter";
  } else if (maker == "BROTHER") {
    pos.manufacturerEntry = "Brother LabelPrinter";
  } else {
    pos.manufacturerEntry = "Avery Laserjet";
  }
  pos.productTypeEntry = "All";
  for (const QString& entry : productTypeEntries()) {
    if (entry.compare(type, Qt::CaseInsensitive) == 0) pos.productTypeEntry = entry;
  }
  return pos;
}

// Each chosen filter adds one clause, and the clauses are joined with " and "; with no choices the
// result is empty. Example: "Avery Inkjet", "Card Products", no European paper and no search give
// the manufac "AVERY", printer "IJ" and PRODTYPE "CARD PRODUCTS" clauses. The maker clause needs
// the entry to be one of manufacturerEntries().
QString buildLabelQuery(const QString& manufacturerEntry, const QString& productTypeEntry,
                        bool europeanOnly, const QString& searchText, bool* searchRefused) {
  QStringList clauses;
  const QString maker = manufacturerEntry.toUpper();
  // The maker is the entry's first word.
  const QString makerWord = maker.section(' ', 0, 0);
  if (!makerWord.isEmpty() && manufacturerEntries().contains(manufacturerEntry))
    clauses << QStringLiteral(" UPPER(manufac)=\"%1\" ").arg(makerWord);
  if (maker.contains("LASERJET")) clauses << " UPPER(printer)=\"LJ\" ";
  if (maker.contains("INKJET")) clauses << " UPPER(printer)=\"IJ\" ";
  if (maker.contains("DOT MATRIX")) clauses << " UPPER(printer)=\"DM\" ";
  if (maker.contains("LABELPRINTER")) clauses << " UPPER(printer)=\"LP\" ";
  if (productTypeEntry.compare("All", Qt::CaseInsensitive) != 0 && !productTypeEntry.isEmpty())
    clauses << QStringLiteral(" UPPER(PRODTYPE)=\"%1\" ").arg(productTypeEntry.toUpper());
  if (europeanOnly) clauses << R"( ("A4"$UPPER(PAPERSIZE) OR "A5"$UPPER(PAPERSIZE)))";
  // The flag is reset before any word is tried, so it reports on this search only.
  if (searchRefused) *searchRefused = false;
  for (const QString& word : searchText.toUpper().simplified().split(' ', Qt::SkipEmptyParts)) {
    QString literal;
    if (!data::quoteLiteral(word, &literal)) {
      if (searchRefused) *searchRefused = true;
      continue;
    }
    clauses << QStringLiteral(" %1$UPPER(DESCRIPT) ").arg(literal);
  }
  return clauses.join(" and ");
}

}  // namespace labels
