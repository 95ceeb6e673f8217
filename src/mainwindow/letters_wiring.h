// wireLetters: the main window's "Print Letters" command and Letters
// button, which hand the open address file to the letters screen, with the
// letter designer and the letter preview lent to it.
#pragma once

namespace mainwindow {

class TAddressMain;

void wireLetters(TAddressMain& window);

}  // namespace mainwindow
