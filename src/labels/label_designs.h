// LabelDesigns: the label setup screen's work on the stored label designs:
// the rows of LABEL.DBF (in the screen's own cursor) and their layout files
// in sysdata. New and Modify go through the label design screen (a hook),
// Delete and Clone ask first; a row is written only after the design
// screen's save.
#pragma once

#include <QString>
#include <functional>

#include "labels/label_definition.h"
#include "printing/design_list.h"

class QWidget;

namespace data {
class RecordCursor;
}
namespace layout {
class Design;
}
namespace platform {
class Ui;
}

namespace labels {

// What the label setup screen is lent by the program: the label design
// screen and the bulk-mail presort.
struct LabelScreenHooks {
  // Opens the label design screen on def and its layout file (isNew: a new
  // design, the file does not exist yet). True when the user saved: def
  // holds the changed values and the layout file is written.
  std::function<bool(LabelDefinition& def, const QString& layoutFilePath, bool isNew,
                     QWidget* parent)>
      design;
  // Runs the bulk-mail presort over the address file's current view (it
  // writes the program folder's PRESORT.PSL); true when it completed.
  std::function<bool(QWidget* parent)> presort;
};

inline constexpr int kLabelDescriptionWidth = 50;

class LabelDesigns {
 public:
  // labels: LABEL.DBF with its view and order; design: the design clones
  // are copied through; sysdata: the layout files' folder.
  LabelDesigns(data::RecordCursor& labels, layout::Design& design, const QString& sysdata,
               platform::Ui& ui, LabelScreenHooks hooks);

  // ReadLabelSetup: the current row, or a new definition when none.
  LabelDefinition read() const;
  bool hasRow() const;

  // Each returns true when LABEL.DBF or a layout file changed.
  bool newDesign(QWidget* parent);
  bool modify(QWidget* parent);
  bool remove();
  bool clone();

  const printing::DesignFiles& files() const { return files_; }

 private:
  bool edit(LabelDefinition def, bool isNew, QWidget* parent);
  // Writes def into a new row (append) or the current one, and posts it;
  // tells the user when the table refused.
  bool store(const LabelDefinition& def, bool append);
  bool noFreeName(const QString& name);

  data::RecordCursor& labels_;
  layout::Design& design_;
  printing::DesignFiles files_;
  platform::Ui& ui_;
  LabelScreenHooks hooks_;
};

}  // namespace labels
