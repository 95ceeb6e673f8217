// Finding a label definition or stock template by its description, and the
// definition a new label design starts with: the stock its template names,
// measured as the template catalogue measures it.
#pragma once

#include <QString>

#include "labels/label_definition.h"

namespace data {
class RecordCursor;
}
namespace platform {
class Ui;
}

namespace labels {

// The first row not marked deleted whose DESCRIPT equals text (trailing
// blanks aside), read into *out; false when there is none.
bool findByDescription(data::RecordCursor& cursor, const QString& text, LabelDefinition* out);

// newLabelDefinition() on the geometry, paper, shape and art of the template
// it names in sysdata's LBLTPL.DBF. Without the catalogue, or without that
// row in it, the built-in values stay.
LabelDefinition newDefinitionOnItsTemplate(const QString& sysdata, platform::Ui& ui);

}  // namespace labels
