// wireDbfImportExport: the main window's "Import from DBF File", the two
// imports of older Quillpost address files and "Export", each handing the
// open address file to its window and taking it back afterwards.
#pragma once

namespace mainwindow {

class TAddressMain;

void wireDbfImportExport(TAddressMain& window);

}  // namespace mainwindow
