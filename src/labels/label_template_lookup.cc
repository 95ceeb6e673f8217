// Label definitions and templates by description: see label_template_lookup.h.
#include "labels/label_template_lookup.h"

#include <QFile>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "data/system_tables.h"

namespace labels {

bool findByDescription(data::RecordCursor& cursor, const QString& text, LabelDefinition* out) {
  for (cursor.first(); !cursor.eof(); cursor.next()) {
    if (cursor.deleted() || cursor.text("DESCRIPT").trimmed() != text.trimmed()) continue;
    *out = readLabelDefinition(cursor);
    return true;
  }
  return false;
}

LabelDefinition newDefinitionOnItsTemplate(const QString& sysdata, platform::Ui& ui) {
  LabelDefinition def = newLabelDefinition();
  data::SystemTables tables(sysdata, ui);
  // No catalogue is no error here: the template window reports it when the
  // user asks for a template.
  if (!QFile::exists(tables.path(data::SystemTable::kTemplate))) return def;
  data::RecordCursor templates;
  data::Apollo engine(&templates);
  if (!tables.openTemplateTable(templates, engine)) return def;
  LabelDefinition tpl;
  if (findByDescription(templates, def.templateDescription, &tpl)) {
    const QString description = def.description;
    takeTemplate(def, tpl);
    def.description = description;
  }
  return def;
}

}  // namespace labels
