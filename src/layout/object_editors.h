// runObjectEditor: the dialogs an object's menu asks for ("Text", "3D
// Effects", "Select Field", "Counter", "Symbol Selector", "Multi-line Text
// Editor", "Address Label Layout", "Load Image File", "Intelligent Mail
// Barcode", "Barcode"), one entry per kind of
// object. Whoever shows a design runs them; the objects themselves only
// ask, so that a design prints without any window.
#pragma once

#include "layout/graphic_control.h"

namespace data {
class Settings;
}
namespace platform {
class Help;
class Ui;
}  // namespace platform

namespace layout {

// Runs the edit's dialog on the object and applies what the user chose;
// true on Ok. An edit the object's kind does not have does nothing.
// settings: the settings file, where dialogs that remember a choice for the
// next object keep it; none remembers nothing.
bool runObjectEditor(TGGraphicControl& object, ObjectEdit edit, platform::Ui* ui,
                     platform::Help* help, data::Settings* settings = nullptr);

}  // namespace layout
