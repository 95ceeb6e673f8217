// EnvelopeDefinition, one row of ENVELOPE.DBF (the design's name, its
// envelope size and its layout file), and EnvelopeDesigns, the envelope
// screen's work on the stored designs: New and Modify through the envelope
// design screen (a hook), Delete and Clone after their questions. A row is
// written only after the design screen's Save; a layout file is opened,
// removed or copied only under a name data::isLayoutFileName accepts.
#pragma once

#include <QString>
#include <functional>

#include "printing/design_list.h"
#include "xbase/status.h"

class QWidget;

namespace data {
class RecordCursor;
}
namespace platform {
class Ui;
}

namespace envelopes {

struct EnvelopeDefinition {
  QString description = QStringLiteral("Envelope #10");  // DESCRIPT
  int code = 20;                                         // NUMBER: the size code
  QString binary;                                        // BINARY: the layout file

  double width() const;   // inches; -1 for a code the size list lacks
  double height() const;  // inches
  bool operator==(const EnvelopeDefinition&) const = default;
};

// The width of ENVELOPE.DBF's DESCRIPT column.
inline constexpr int kEnvelopeDescriptionWidth = 60;
inline const QString kNewEnvelopeDescription = QStringLiteral("<New envelope>");
inline const QString kRemovedEnvelopeLayout =
    QStringLiteral("Envelope definition file has been removed from the sysdata directory");

EnvelopeDefinition readEnvelopeDefinition(const data::RecordCursor& cursor);
// Into the row being edited or appended.
xbase::Status writeEnvelopeDefinition(data::RecordCursor& cursor, const EnvelopeDefinition& def);

struct EnvelopeDesignHooks {
  // The Envelope Size dialog on *code; true with the chosen code on Ok.
  std::function<bool(int* code, QWidget* parent)> chooseSize;
  // The envelope design screen on def and its layout file (isNew: the file
  // does not exist yet). True when the user saved: def holds the changed
  // description and size, and the layout file is written.
  std::function<bool(EnvelopeDefinition& def, const QString& layoutFilePath, bool isNew,
                     QWidget* parent)>
      design;
};

class EnvelopeDesigns {
 public:
  // envelopes: ENVELOPE.DBF with its view and order; sysdata: the layout
  // files' folder.
  EnvelopeDesigns(data::RecordCursor& envelopes, const QString& sysdata, platform::Ui& ui,
                  EnvelopeDesignHooks hooks);

  // ReadEnvelopeSetup: the current row, or "Envelope #10" when none.
  EnvelopeDefinition read() const;
  bool hasRow() const;

  // Each returns true when ENVELOPE.DBF or a layout file changed. New starts
  // on the size of working (the definition the screen shows).
  bool newDesign(const EnvelopeDefinition& working, QWidget* parent);
  bool modify(QWidget* parent);
  bool remove();
  bool clone();

  const printing::DesignFiles& files() const { return files_; }

 private:
  bool edit(EnvelopeDefinition def, bool isNew, QWidget* parent);
  bool store(const EnvelopeDefinition& def, bool append);
  bool noFreeName(const QString& name);

  data::RecordCursor& envelopes_;
  printing::DesignFiles files_;
  platform::Ui& ui_;
  EnvelopeDesignHooks hooks_;
};

}  // namespace envelopes
