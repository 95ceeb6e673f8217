// The choices of the "Select Label Template" window as plain logic: the
// manufacturer and product type entries, where the window opens for a
// definition (PositionLabelCombos), and the view it applies to the template
// table (BuildLabelQuery), with the search box's clauses.
#pragma once

#include <QString>
#include <QStringList>

namespace labels {

// The manufacturer list in its order: the four Avery/Costar entries, then
// one entry per label-printer maker the catalogue carries.
const QStringList& manufacturerEntries();
// "All" followed by the six product types.
const QStringList& productTypeEntries();

// Where the template window opens for a definition.
struct TemplatePosition {
  QString manufacturerEntry;
  QString productTypeEntry;
  // Look for the definition's own template in the list; false when the
  // definition is user-defined and the defaults stand in.
  bool seekTemplate = true;
};
TemplatePosition positionLabelCombos(const QString& manufacturer, const QString& printer,
                                     const QString& productType);

// The view expression for the entries chosen, the European paper box and
// the words of the search box (each must occur in the description, any
// case). *searchRefused is set when a word cannot be written as a literal
// (it holds ", ' and ] at once); that word is left out.
QString buildLabelQuery(const QString& manufacturerEntry, const QString& productTypeEntry,
                        bool europeanOnly, const QString& searchText = QString(),
                        bool* searchRefused = nullptr);

}  // namespace labels
