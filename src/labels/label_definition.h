// LabelDefinition: the label stock half of a label design (one record of
// LABEL.DBF, or a stock template of LBLTPL.DBF), the paper codes it uses and
// the sheet geometry every label screen and the label run compute from it.
// All lengths are in inches.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

#include "data/record_cursor.h"

namespace labels {

struct LabelDefinition {
  QString description;          // DESCRIPT
  QString printer;              // PRINTER: "LJ", "IJ", "DM", "LP" or empty
  float labelHeight = 1.0f;     // LBLHEIGHT
  float labelWidth = 2.625f;    // LBLWIDTH
  int across = 3;               // NBRACROSS
  int down = 10;                // NBRDOWN
  float topMargin = 0.5f;       // TOPMARG
  float leftMargin = 0.188f;    // LEFTMARG
  float horizPitch = 2.765f;    // HORIZPITCH
  float vertPitch = 1.01f;      // VERTPITCH
  float sheetWidth = 8.5f;      // SHEETWIDTH
  float sheetDepth = 11.0f;     // SHEETDEPTH
  QString paperSize = "LTR";    // PAPERSIZE
  QString shape = "RR";         // LBLSHAPE: "RR", "SR" or "EL"
  QString templateDescription;  // TPLDESCRIP (definitions only)
  QString manufacturer;         // MANUFAC
  QString productType;          // PRODTYPE
  double midExtraX = 0;         // MIDEXTRAX
  double midExtraY = 0;         // MIDEXTRAY
  QString art;                  // ART
  QString binary;               // BINARY: the layout file (definitions only)

  bool operator==(const LabelDefinition&) const = default;
};

// What the label setup screen's New starts with: Avery 5160 on letter paper.
LabelDefinition newLabelDefinition();

// Cells are numbered row by row from the top left: index = row * across +
// column. The right half of the columns (column >= across / 2) is moved right
// by midExtraX when it is positive, the lower half of the rows likewise by
// midExtraY.
QPointF cellOrigin(const LabelDefinition& def, int column, int row);
QPointF cellOrigin(const LabelDefinition& def, int index);
QRectF cellRect(const LabelDefinition& def, int index);
int cellCount(const LabelDefinition& def);

// Why a stock cannot be printed, in the words of the layout dialog's
// measurements; empty when it can. Every label must have a size, labels
// side by side or one above another must not overlap (a single column or
// row may have any pitch), and every label must lie on the sheet. The
// designer checks this when a stock is chosen, and a run before it starts,
// since a hand-edited table can hold anything.
QString stockProblem(const LabelDefinition& def);

// The record the cursor stands on, as a definition or template (columns a
// table lacks keep their defaults), and written back into the record being
// edited or inserted (every LABEL.DBF column but DELETED).
LabelDefinition readLabelDefinition(const data::RecordCursor& cursor);
xbase::Status writeLabelDefinition(data::RecordCursor& cursor, const LabelDefinition& def);

// The geometry, paper, class, maker, product type, shape, gaps and art of a
// template, taken into a definition whose template description becomes the
// template's description (what picking a template does).
void takeTemplate(LabelDefinition& def, const LabelDefinition& tpl);
// What a user-defined layout clears: template, class, product type, gaps and
// art; the maker becomes "USER".
void makeUserDefined(LabelDefinition& def);

enum class PaperRequest { kLetter, kA4, kA5, kCustom };

struct PaperCode {
  QString code;   // "LTR" ...
  QString entry;  // the entry of the label editor's paper list
  bool hasSize;   // false for the two user-defined entries
  double widthInches, heightInches;
  double widthMm, heightMm;
  bool landscape;
  PaperRequest request;
};

// The seven entries of the paper list, in list order.
const std::vector<PaperCode>& paperCodes();
// The entry for a code (exact, upper case as stored, trailing blanks
// ignored), or nullptr for an unknown code.
const PaperCode* findPaperCode(const QString& code);
// Exactly "LTRL", "A4L" and "USERL" print in landscape.
bool isLandscapePaper(const QString& code);
// The paper asked of the printer: any code but the five named papers is a
// custom size.
PaperRequest paperRequest(const QString& code);

}  // namespace labels
