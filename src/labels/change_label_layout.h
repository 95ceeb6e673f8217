// changeLabelLayout: the Change Layout command of the label designer. Asks
// whether the stock comes from a template or is typed by hand, runs that
// window and takes its answer into the definition.
#pragma once

#include <QString>

#include "labels/label_definition.h"

class QWidget;

namespace platform {
class Help;
class Ui;
}  // namespace platform

namespace labels {

struct StockWindows {
  QString sysdata;  // where LBLTPL.DBF lies
  platform::Ui* ui = nullptr;
  platform::Help* help = nullptr;
};

enum class LayoutChange { kNone, kTemplate, kUserDefined };

// Changes def's stock; kNone (and def untouched) when any window is
// cancelled, the template table cannot be opened or the chosen template's
// stock could not print (both reported).
LayoutChange changeLabelLayout(LabelDefinition& def, const StockWindows& windows,
                               QWidget* parent = nullptr);

}  // namespace labels
