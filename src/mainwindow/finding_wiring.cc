#include "mainwindow/finding_wiring.h"

#include <memory>

#include "mainwindow/address_query_form.h"
#include "mainwindow/filter_file.h"
#include "mainwindow/search_box.h"
#include "mainwindow/taddress_main.h"
#include "platform/ui.h"

namespace mainwindow {

namespace {

void applyFilter(TAddressMain& window) {
  window.filter().applyFilter(window.apollo1(), *window.services().ui, window.globalTagId());
}

}  // namespace

void clearFilter(TAddressMain& window) {
  window.filter().expression.clear();
  window.filter().clearQueryVars();
  if (!window.tableQPW().isOpen()) return;
  applyFilter(window);
  window.tableQPW().first();
}

void wireFinding(TAddressMain& window) {
  for (const char* name : {"SearchButton", "mnuSearch"})
    window.makeAvailable(name, [&window] { searchButtonClick(window); });
  for (const char* name : {"FilterButton", "mnuSetFilter"})
    window.makeAvailable(name, [&window] { filterButtonClick(window); });

  // The menu entry, like the button, brings the buttons up to date: without
  // it Clear Filter and Save Filter would stay enabled with no filter set.
  for (const char* name : {"mnuClearFilter", "ClearfilterButton"}) {
    window.makeAvailable(name, [&window] {
      clearFilter(window);
      window.setButtons();
    });
  }

  auto files =
      std::make_shared<FilterFileDialogs>(*window.services().ui, window.services().programFolder);
  window.makeAvailable("mnuSaveFilter", [&window, files] {
    files->save(window.filter().values);
    window.setButtons();
  });
  window.makeAvailable("mnuRestoreFilter", [&window, files] {
    data::FilterValues values = window.filter().values;
    if (files->restore(&values)) {
      // Kept without a file open too: the next file opened applies them.
      window.filter().values = values;
      if (window.tableQPW().isOpen()) applyFilter(window);
    }
    window.setButtons();
  });
}

}  // namespace mainwindow
