// wireLabels: the main window's "Print Labels" command and Labels button,
// which hand the open address file to the label setup screen; and the two
// windows the label setup screen is lent, labelDesignHook (the label design
// screen) and labelPresortHook (the bulk-mail presort).
#pragma once

#include <QString>

class QWidget;

namespace labels {
struct LabelDefinition;
}

namespace mainwindow {

class TAddressMain;

void wireLabels(TAddressMain& window);

// Opens the label design screen on def and its layout file; true when the
// user saved the design (def changed, layout file written).
bool labelDesignHook(TAddressMain& window, labels::LabelDefinition& def,
                     const QString& layoutFilePath, bool isNew, QWidget* parent);
// Presorts the address file's current view for bulk mail into the program
// folder's PRESORT.PSL; true when it completed.
bool labelPresortHook(TAddressMain& window, QWidget* parent);

}  // namespace mainwindow
