#include "mainwindow/wiring.h"

#include "mainwindow/taddress_main.h"

namespace mainwindow {

void wireDialogs(TAddressMain& window) { (void)window; }

}  // namespace mainwindow
