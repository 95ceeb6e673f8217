/*
 * Builds and runs the main address window. Menu entries and buttons are registered by object name
 * in actions_ and buttons_, and clicks on them go through trigger(). trigger() first uses a
 * handler installed with makeAvailable, then the built-in ones. setButtons works out every enabled
 * and visible state from three facts: a file is open, the cursor is editing, a record is current.
 * It is called after each command. tableQPW_ and apollo1_ hold the open address file, while
 * tableCreate_ and apolloCreate_ are used to create new files. Start-up work waits for the first
 * show, and the cursor's callbacks call back into setButtons and the view.
 */
#include "mainwindow/taddress_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWhatsThis>

#include "data/address_file.h"
#include "data/first_run.h"
#include "data/new_file_widths.h"
#include "data/placement.h"
#include "data/printer_ready.h"
#include "data/program_folder.h"
#include "dialer/dialer_dialog.h"
#include "dialer/serial_devices.h"
#include "mainwindow/address_file_opener.h"
#include "mainwindow/mru_list.h"
#include "mainwindow/record_view.h"
#include "mainwindow/sort_orders.h"
#include "platform/help.h"
#include "platform/ui.h"

namespace mainwindow {

namespace {

// Shown as the status and tool tip of entries that have no handler yet.
const char* kNotYet = "Not available yet";

}  // namespace

// Each cursor is built on apolloEnv1_ and each engine on its cursor. Members are built in
// declaration order, so these must be declared ahead of the members built from them.
TAddressMain::TAddressMain(const MainWindowServices& services, QWidget* parent)
    : QMainWindow(parent),
      services_(services),
      tableQPW_(&apolloEnv1_),
      apollo1_(&tableQPW_),
      tableCreate_(&apolloEnv1_),
      apolloCreate_(&tableCreate_),
      commands_(tableQPW_, apollo1_, *services.ui, filter_, globalTagId_, trackTableEvents_) {
  setObjectName("TAddressMain");
  setWindowTitle("Quillpost");
  setFont(QFont("Arial"));
  // Both cursors get a pointer to globalTagId_, so the value loaded in firstActivation reaches
  // both.
  data::configureAddressCursor(tableQPW_, &globalTagId_);
  data::configureAddressCursor(tableCreate_, &globalTagId_);
  apollo1_.setDeleted(true);
  if (services_.help) services_.help->setOwnerWindow(this);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* top = new QWidget(central);
  top->setObjectName("TopBar");
  top->setWhatsThis(
      "Buttons to print labels, letters, envelopes and reports, and to look "
      "through the address file.");
  auto* bottom = new QWidget(central);
  bottom->setObjectName("BottomBar");
  bottom->setWhatsThis(
      "Buttons to move from record to record and to add, change, save or "
      "delete records.");
  view_ = new RecordView(central);
  view_->setObjectName("MainPanel");
  view_->setWhatsThis(
      "The record shown: its name and address on the first page, its notes on "
      "the Memo page. Click Edit to change it.");
  noData_ = new QLabel(central);
  noData_->setObjectName("NoDataPanel");
  noData_->setAlignment(Qt::AlignCenter);
  noData_->setWhatsThis(
      "No address file is open. Open one or create a new one from the File menu.");
  layout->addWidget(top);
  layout->addWidget(view_, 1);
  layout->addWidget(noData_, 1);
  layout->addWidget(bottom);
  setCentralWidget(central);
  // The no-data panel starts hidden. firstActivation and onOpenQpwFile switch between it and the
  // view.
  noData_->hide();

  orderStatus_ = new QLabel(this);
  orderStatus_->setObjectName("OrderStatus");
  filterStatus_ = new QLabel(this);
  filterStatus_->setObjectName("FilterStatus");
  // Both panels are permanent so that hints and status tips, which Qt shows
  // in the bar's own message area, never hide the order or the count.
  statusBar()->addPermanentWidget(orderStatus_);
  statusBar()->addPermanentWidget(filterStatus_);

  buildMenus();
  buildButtons(top, bottom);
  connectCursorEvents();
  // A request from the view starts an edit only when no edit is running and the Edit button is
  // enabled, so it obeys the same rules as the button.
  connect(view_, &RecordView::editRequested, this, [this] {
    if (!editing() && buttons_["EditButton"]->isEnabled()) editButtonClick();
  });
  connect(view_, &RecordView::dateClicked, this, &TAddressMain::dateLabelClick);
  // The filter is installed on the whole application so keys reach handleKey before a focused
  // editor takes them. eventFilter narrows it to this window.
  qApp->installEventFilter(this);
  setButtons();
}

TAddressMain::~TAddressMain() {
  // The filter is removed and dataChanged is cleared before the close, so closing the file cannot
  // call back into a window being destroyed.
  qApp->removeEventFilter(this);
  tableQPW_.dataChanged = nullptr;
  tableQPW_.close();
}

data::Settings TAddressMain::settings() const {
  // A Settings object is made fresh on each call, from QUILLP.ini in the program folder.
  return data::Settings(services_.programFolder + "QUILLP.ini");
}

// --- Building

QAction* TAddressMain::addAction(QMenu* menu, const QString& name, const QString& caption,
                                 const QKeySequence& key) {
  // The object name becomes the key that trigger(), enable() and setAvailable() use. A shortcut is
  // limited to this window.
  auto* a = menu->addAction(caption);
  a->setObjectName(name);
  if (!key.isEmpty()) {
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
  }
  actions_[name] = a;
  // name is captured by value because the lambda outlives this call.
  connect(a, &QAction::triggered, this, [this, name] { trigger(name); });
  return a;
}

QPushButton* TAddressMain::addButton(QWidget* bar, const QString& name, const QString& caption,
                                     const QString& hint) {
  // One hint serves as tool tip, status tip and What's This. makeAvailable later copies the What's
  // This back into the tool tip that setAvailable overwrote.
  auto* b = new QPushButton(caption, bar);
  b->setObjectName(name);
  if (!hint.isEmpty()) {
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setWhatsThis(hint);
  }
  // bar must already have a layout; buildButtons creates it before adding any button.
  bar->layout()->addWidget(b);
  buttons_[name] = b;
  connect(b, &QPushButton::clicked, this, [this, name] { trigger(name); });
  return b;
}

void TAddressMain::buildMenus() {
  fileMenu_ = menuBar()->addMenu("&File");
  fileMenu_->setObjectName("FileMenu");
  // The menu's own action is registered too, so a whole menu can be enabled or disabled by name.
  actions_["FileMenu"] = fileMenu_->menuAction();
  addAction(fileMenu_, "NewFileMenu", "&New Address Database");
  addAction(fileMenu_, "OpenFileMenu", "&Open Address DataBase");
  addAction(fileMenu_, "mnuBrowse", "&Browse", QKeySequence("Ctrl+B"));
  addAction(fileMenu_, "mnuSearch", "&Search", QKeySequence("Ctrl+S"));
  QMenu* import = fileMenu_->addMenu("&Import");
  import->setObjectName("mnuImport");
  addAction(import, "mnuImportDBF", "Import from &DBF File");
  addAction(import, "mnuImportASCII", "Import from &ASCII File");
  addAction(import, "Importfrom", "Import from Quillpost 1.x DBF");
  addAction(import, "mnuImportFromQuillpost2xFile", "Import from Quillpost 2.x DBF");
  addAction(fileMenu_, "CopyRecordsOutMnu", "&Export ");
  addAction(fileMenu_, "mnuSetFilter", "Set &Filter", QKeySequence("Ctrl+F"));
  addAction(fileMenu_, "mnuClearFilter", "&Clear Filter");
  addAction(fileMenu_, "mnuSaveFilter", "&Save Filter");
  addAction(fileMenu_, "mnuRestoreFilter", "&Restore Filter");
  addAction(fileMenu_, "ClearTags1", "Clear &Tags");
  addAction(fileMenu_, "mnuTagAllFilterMatches", "&Tag All Filter Matches");
  addAction(fileMenu_, "mnuRebuildIndexes", "&Rebuild Indexes for this file");
  addAction(fileMenu_, "mnuSystemReindex", "Rebuild S&ystem File indexes");
  addAction(fileMenu_, "mnuPreferences", "Pre&ferences");
  addAction(fileMenu_, "ExitMenu", "E&xit ");
  // updateMenuMruList appends recent files after this separator, below every fixed entry.
  startOfMru_ = fileMenu_->addSeparator();
  startOfMru_->setObjectName("StartOfMRU");

  // Not shown: its entries act on the focused editor.
  auto* edit = new QMenu("&Edit", this);
  edit->setObjectName("mnuEditMenu");
  // Registered so that setButtons can enable its entries by name, even though the menu is never
  // added to the menu bar.
  actions_["mnuEditMenu"] = edit->menuAction();
  addAction(edit, "Undotyping1", "&Undo typing");
  addAction(edit, "Cut1", "Cu&t");
  addAction(edit, "Copy1", "&Copy");
  addAction(edit, "Paste1", "&Paste");

  QMenu* record = menuBar()->addMenu("&Record");
  record->setObjectName("mnuRecord");
  actions_["mnuRecord"] = record->menuAction();
  addAction(record, "mnuFirst", "&First", QKeySequence("Ctrl+Up"));
  addAction(record, "mnuPrior", "&Previous", QKeySequence("Ctrl+Left"));
  addAction(record, "mnuNext", "&Next", QKeySequence("Ctrl+Right"));
  addAction(record, "mnuLast", "&Last", QKeySequence("Ctrl+Down"));
  addAction(record, "mnuAdd", "&Add");
  addAction(record, "mnuEdit", "&Edit");
  addAction(record, "mnuDelete", "&Delete");
  addAction(record, "ToClipboard1", "Copy To &Clipboard");
  addAction(record, "mnuClone", "Create a Duplicate &Record (Clone)");

  // Not "&Sort": a menu-bar entry takes its Alt key even while disabled, and
  // Alt+S is the record's Save while editing.
  sortMenu_ = menuBar()->addMenu("S&ort");
  sortMenu_->setObjectName("mnuOrder");
  actions_["mnuOrder"] = sortMenu_->menuAction();
  for (const SortOrder& o : sortOrders()) {
    QAction* a = sortMenu_->addAction(o.caption);
    a->setObjectName(QString("mnuSort") + o.tag);
    a->setCheckable(true);
    a->setWhatsThis(QString("Shows the records in order of %1.").arg(o.name));
    // The key is the order name. setOrderTo compares it without case to tick exactly one entry.
    sortActions_[o.name] = a;
    const QString name = o.name;
    // Picking an order switches to it and jumps to that order's first record.
    connect(a, &QAction::triggered, this, [this, name] {
      setOrderTo(name);
      tableQPW_.first();
      setButtons();
    });
  }

  QMenu* utilities = menuBar()->addMenu("&Utilities");
  utilities->setObjectName("UtilitiesMenu");
  actions_["UtilitiesMenu"] = utilities->menuAction();
  addAction(utilities, "mnuCountZip", "Count &Zip Codes");
  addAction(utilities, "mnuCheckStateZip", "Check && Repair &State and Zip Codes");
  addAction(utilities, "mnuCheckDuplicates", "Check && Repair &Duplicates");
  addAction(utilities, "mnuConvertCase", "Con&vert Case");
  addAction(utilities, "mnuDeleteRecords", "Delete &Records");
  addAction(utilities, "mnuSearchReplace", "&Search && Replace Field Values");

  QMenu* print = menuBar()->addMenu("&Print");
  print->setObjectName("mnuPrint");
  actions_["mnuPrint"] = print->menuAction();
  addAction(print, "mnuPrintLabels", "Print &Labels", QKeySequence("Ctrl+L"));
  addAction(print, "mnuPrintLetters", "Print Le&tters", QKeySequence("Ctrl+T"));
  addAction(print, "mnuPrintEnvelopes", "Print &Envelopes", QKeySequence("Ctrl+E"));
  addAction(print, "mnuPrintReports", "Print &Reports", QKeySequence("Ctrl+R"));
  addAction(print, "mnuPrintRecord", "Print C&urrent Record", QKeySequence("Ctrl+P"));

  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("mnuHelp");
  addAction(help, "mnuContents", "&Contents");
  addAction(help, "mnuGettingStarted", "&Getting Started");
  addAction(help, "mnuHelpSearch", "Search for Help On");
  addAction(help, "mnuHowToUseHelp", "How to Use Help");

  // An entry missing from this map gets no What's This. A key that names no registered action is
  // skipped by the value() lookup below.
  static const QMap<QString, QString> whatsThis = {
      {"NewFileMenu", "Makes a new, empty address file in the DATA folder and opens it."},
      {"OpenFileMenu", "Opens another address file."},
      {"mnuBrowse", "Shows the address file as a table, one record per row."},
      {"mnuSearch", "Finds a record by the start of its key in a sort order."},
      {"mnuImportDBF", "Adds the records of another DBF table to this file."},
      {"mnuImportASCII", "Adds records from a comma-separated text file."},
      {"Importfrom", "Adds the records of an address file of Quillpost 1.x to this file."},
      {"mnuImportFromQuillpost2xFile",
       "Adds the records of an address file of Quillpost 2.x to this file."},
      {"CopyRecordsOutMnu", "Copies the records in view to a DBF or text file."},
      {"mnuSetFilter", "Shows only the records that match the criteria you type."},
      {"mnuClearFilter", "Shows every record again."},
      {"mnuSaveFilter", "Keeps the filter's criteria in a file for later."},
      {"mnuRestoreFilter", "Applies criteria kept in a filter file."},
      {"ClearTags1", "Untags every record of every address file at once."},
      {"mnuTagAllFilterMatches", "Tags every record the filter shows."},
      {"mnuRebuildIndexes", "Drops deleted records for good and rebuilds the file's indexes."},
      {"mnuSystemReindex", "Rebuilds the indexes of the program's own tables."},
      {"mnuPreferences", "Sets how new records are filled in and which boxes Tab skips."},
      {"ExitMenu", "Closes the address file and ends the program."},
      {"mnuFirst", "Goes to the first record (Ctrl+Up)."},
      {"mnuPrior", "Goes to the previous record (Page Up)."},
      {"mnuNext", "Goes to the next record (Page Down)."},
      {"mnuLast", "Goes to the last record (Ctrl+Down)."},
      {"mnuAdd", "Adds a new record."},
      {"mnuEdit", "Lets you change the record shown."},
      {"mnuDelete", "Deletes the record shown."},
      {"ToClipboard1", "Copies the record as text, to paste it into other programs."},
      {"mnuClone", "Adds a copy of the record shown, without its tag."},
      {"Undotyping1", "Takes back what you typed last in the box you are in."},
      {"Cut1", "Moves the selected text of the box you are in to the clipboard."},
      {"Copy1", "Copies the selected text of the box you are in to the clipboard."},
      {"Paste1", "Puts the text from the clipboard into the box you are in."},
      {"mnuCountZip", "Counts the records of each ZIP code, to print or preview the counts."},
      {"mnuCheckStateZip",
       "Finds records whose state and ZIP code do not belong together, so that you can correct "
       "them."},
      {"mnuCheckDuplicates",
       "Finds records that may be the same address twice, so that you can correct or delete "
       "them."},
      {"mnuConvertCase",
       "Changes the capitals of the fields you choose, for example JONES to Jones."},
      {"mnuDeleteRecords", "Deletes many records of the address file in one run."},
      {"mnuSearchReplace", "Replaces a value of one field by another in many records at once."},
      {"mnuPrintLabels", "Prints mailing labels (Ctrl+L)."},
      {"mnuPrintLetters", "Prints form letters (Ctrl+T)."},
      {"mnuPrintEnvelopes", "Prints envelopes (Ctrl+E)."},
      {"mnuPrintReports", "Prints reports (Ctrl+R)."},
      {"mnuPrintRecord", "Prints the record shown (Ctrl+P)."},
      {"mnuContents", "Opens the help's table of contents."},
      {"mnuGettingStarted", "Shows the Getting Started screen."},
      {"mnuHelpSearch", "Searches the help pages for words."},
      {"mnuHowToUseHelp", "Explains the help window."},
  };
  for (auto it = whatsThis.begin(); it != whatsThis.end(); ++it)
    if (QAction* a = actions_.value(it.key())) a->setWhatsThis(it.value());

  // Entries whose windows come later stay disabled until they are added.
  for (const char* name : {"mnuBrowse",
                           "mnuSearch",
                           "mnuImportDBF",
                           "mnuImportASCII",
                           "Importfrom",
                           "mnuImportFromQuillpost2xFile",
                           "CopyRecordsOutMnu",
                           "mnuSetFilter",
                           "mnuClearFilter",
                           "mnuSaveFilter",
                           "mnuRestoreFilter",
                           "ClearTags1",
                           "mnuTagAllFilterMatches",
                           "mnuRebuildIndexes",
                           "mnuSystemReindex",
                           "mnuPreferences",
                           "ToClipboard1",
                           "mnuCountZip",
                           "mnuCheckStateZip",
                           "mnuCheckDuplicates",
                           "mnuConvertCase",
                           "mnuDeleteRecords",
                           "mnuSearchReplace",
                           "mnuPrintLabels",
                           "mnuPrintLetters",
                           "mnuPrintEnvelopes",
                           "mnuPrintReports",
                           "mnuPrintRecord",
                           "mnuGettingStarted"})
    setAvailable(name, false);
}

void TAddressMain::buildButtons(QWidget* top, QWidget* bottom) {
  // The layout is owned by top; addButton reaches it through top->layout().
  new QHBoxLayout(top);
  addButton(top, "LabelsButton", "Labels", "Click here or press CTRL+L to print/design labels");
  addButton(top, "LettersButton", "Letters", "Click here or press CTRL+T to print/design letters");
  addButton(top, "Envelopesbutton", "Envelopes",
            "Click here or press CTRL+E to print/design envelopes");
  addButton(top, "ReportsButton", "Reports", "Click here or press CTRL+R to print/design reports");
  addButton(top, "BrowseButton", "Browse",
            "Click here or press CTRL+B for a table view of the database");
  addButton(top, "SearchButton", "Search",
            "Click here or press CTRL+S to search for a specific value");
  addButton(top, "FilterButton", "Filter", "Click here or press CTRL+F to set or change a filter");
  // The stretch after the buttons keeps them packed to the left.
  static_cast<QHBoxLayout*>(top->layout())->addStretch();

  new QHBoxLayout(bottom);
  addButton(bottom, "Exitbutton", "E&xit", "Closes the address file and ends the program.");
  addButton(bottom, "RecordFirst", "|<", "First record (Ctrl+Up)");
  addButton(bottom, "RecordPrev", "<", "Previous record (Page Up)");
  addButton(bottom, "RecordNext", ">", "Next record (Page Down)");
  addButton(bottom, "RecordLast", ">|", "Last record (Ctrl+Down)");
  addButton(bottom, "AddButton", "&Add", "Adds a new record.");
  addButton(bottom, "SaveButton", "&Save", "Saves the record (Ctrl+Enter).");
  addButton(bottom, "EditButton", "&Edit", "Lets you change this record.");
  addButton(bottom, "CancelButton", "&Cancel", "Drops the changes made to this record (Esc).");
  addButton(bottom, "DeleteButton", "&Delete", "Deletes this record.");
  QPushButton* clearFilter =
      addButton(bottom, "ClearfilterButton", "Clear Filter", "Shows every record again.");
  // Its place stays kept while it is hidden: the window must not widen the
  // first time a filter is set, and then stay wide.
  QSizePolicy keep = clearFilter->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  clearFilter->setSizePolicy(keep);
  static_cast<QHBoxLayout*>(bottom->layout())->addStretch();

  // Every top-bar button starts as not yet available, and makeAvailable turns them on one by one.
  for (const char* name : {"LabelsButton", "LettersButton", "Envelopesbutton", "ReportsButton",
                           "BrowseButton", "SearchButton", "FilterButton", "ClearfilterButton"})
    setAvailable(name, false);
  // The dial buttons belong to the view. Registering them in buttons_ lets setButtons show and
  // hide them by name. Button 1 dials PHONE, button 2 PHONE2.
  for (int n : {1, 2}) {
    QPushButton* b = view_->dialButton(n);
    buttons_[n == 1 ? "DialButton" : "DialButton2"] = b;
    connect(b, &QPushButton::clicked, this, [this, n] { dialButtonClick(n); });
  }
  // The memo search buttons are registered the same way but stay unavailable until a handler is
  // installed.
  buttons_["SearchMemoButton"] = view_->searchMemoButton();
  buttons_["SearchMemoNextButton"] = view_->searchMemoNextButton();
  setAvailable("SearchMemoButton", false);
  setAvailable("SearchMemoNextButton", false);
}

// notYet_ is the master switch: enable() forces every name in it off, and trigger() ignores it.
// Making a name available only clears those marks. The enabled state waits for the next
// setButtons, which makeAvailable calls.
void TAddressMain::setAvailable(const QString& name, bool available) {
  if (available) {
    notYet_.remove(name);
  } else {
    notYet_.insert(name);
  }
  if (QAction* a = actions_.value(name)) {
    a->setStatusTip(available ? QString() : kNotYet);
    if (!available) a->setEnabled(false);
  }
  if (QPushButton* b = buttons_.value(name)) {
    if (!available) {
      b->setStatusTip(kNotYet);
      b->setToolTip(kNotYet);
      b->setEnabled(false);
    }
  }
}

void TAddressMain::makeAvailable(const QString& name, std::function<void()> run) {
  // A handler here replaces any earlier one. Because trigger() checks runs_ before the built-in
  // map, it can also override a built-in command.
  runs_[name] = std::move(run);
  setAvailable(name, true);
  if (QPushButton* b = buttons_.value(name)) b->setToolTip(b->whatsThis());
  setButtons();
}

void TAddressMain::enable(const QString& name, bool on) {
  if (notYet_.contains(name)) on = false;
  if (QAction* a = actions_.value(name)) a->setEnabled(on);
  if (QPushButton* b = buttons_.value(name)) b->setEnabled(on);
}

void TAddressMain::showControl(const QString& name, bool on) {
  // Only buttons are shown or hidden; a menu action of the same name is left as it is.
  if (QPushButton* b = buttons_.value(name)) b->setVisible(on);
}

// --- Dispatch

void TAddressMain::trigger(const QString& name) {
  // Dispatch order: names not yet available are dropped first, so a shortcut cannot reach them.
  // Then come installed handlers, Save, Exit, the handler map, help and the edit commands. A name
  // matching none of these does nothing.
  if (notYet_.contains(name)) return;
  if (runs_.contains(name)) {
    runs_[name]();
    return;
  }
  // Built once. Several names share one handler, for example AddButton and mnuAdd.
  static const QMap<QString, void (TAddressMain::*)()> handlers = {
      {"AddButton", &TAddressMain::addButtonClick},
      {"mnuAdd", &TAddressMain::addButtonClick},
      {"EditButton", &TAddressMain::editButtonClick},
      {"mnuEdit", &TAddressMain::editButtonClick},
      {"CancelButton", &TAddressMain::cancelButtonClick},
      {"DeleteButton", &TAddressMain::deleteButtonClick},
      {"mnuDelete", &TAddressMain::deleteButtonClick},
      {"mnuClone", &TAddressMain::cloneClick},
      {"RecordFirst", &TAddressMain::recordFirstClick},
      {"mnuFirst", &TAddressMain::recordFirstClick},
      {"RecordPrev", &TAddressMain::recordPrevClick},
      {"mnuPrior", &TAddressMain::recordPrevClick},
      {"RecordNext", &TAddressMain::recordNextClick},
      {"mnuNext", &TAddressMain::recordNextClick},
      {"RecordLast", &TAddressMain::recordLastClick},
      {"mnuLast", &TAddressMain::recordLastClick},
      {"OpenFileMenu", &TAddressMain::openFileMenuClick},
      {"NewFileMenu", &TAddressMain::newFileMenuClick},
  };
  if (name == "SaveButton") {
    saveButtonClick();
  } else if (name == "Exitbutton" || name == "ExitMenu") {
    // Exit only closes the window; closeEvent closes the file and saves the placement.
    close();
  } else if (handlers.contains(name)) {
    (this->*handlers[name])();
  } else if (name == "mnuContents" && services_.help) {
    // The help entries do nothing when no help service was given.
    services_.help->showContents();
  } else if (name == "mnuHelpSearch" && services_.help) {
    services_.help->showSearch();
  } else if (name == "mnuHowToUseHelp" && services_.help) {
    services_.help->showHowToUse();
  } else if (name == "Undotyping1" || name == "Cut1" || name == "Copy1" || name == "Paste1") {
    // Edit commands act on whatever has focus: a line edit directly, a MemoEditor inside asUser.
    // Any other widget ignores them.
    QWidget* w = QApplication::focusWidget();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      if (name == "Undotyping1") e->undo();
      if (name == "Cut1") e->cut();
      if (name == "Copy1") e->copy();
      if (name == "Paste1") e->paste();
    } else if (auto* m = qobject_cast<MemoEditor*>(w)) {
      m->asUser([&] {
        if (name == "Undotyping1") m->undo();
        if (name == "Cut1") m->cut();
        if (name == "Copy1") m->copy();
        if (name == "Paste1") m->paste();
      });
    }
  }
}

// --- Start

void TAddressMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A zero-delay timer lets the window appear before the start-up work runs.
  if (firstActivation_) QTimer::singleShot(0, this, &TAddressMain::firstActivation);
}

void TAddressMain::firstActivation() {
  // Guards against a second queued call, such as a hide and show before the timer fired.
  if (!firstActivation_) return;
  firstActivation_ = false;
  QString setupError;
  // A failed folder setup is reported, but start-up goes on.
  if (!data::setUpProgramFolder(services_.programFolder, services_.shareFolder, &setupError))
    services_.ui->infoBox(setupError);
  data::Settings s = settings();
  data::restoreFormPlacement(this, s);
  view_->hide();
  setWindowTitle("Quillpost");
  noData_->setText("Please Open or Create a Quillpost Address file");
  actions_["Importfrom"]->setText("Import from Quillpost 1.x DBF");
  actions_["mnuImportFromQuillpost2xFile"]->setVisible(true);

  // From here on, the cursor's insert, edit and post callbacks refresh the controls.
  trackTableEvents_ = true;
  filter_.clearQueryVars();
  prefs_ = mainwindow::loadPreferences(s);
  // The tag id comes from settings and reaches both cursors through the pointer given in the
  // constructor.
  globalTagId_ = runTagId_.load(s);
  apollo1_.setDeleted(true);

  QStringList mru = getMruList(s);
  // The most recent file opens first. With no history, DATA/add0001.DBF is created if missing and
  // then opened.
  if (!mru.isEmpty()) {
    openQpwDbf(mru.first());
  } else {
    const QString folder = services_.programFolder + "DATA/";
    QDir().mkpath(folder);
    const QString first = data::findFileNoCase(folder, "add0001.DBF");
    if (!QFileInfo::exists(first)) {
      data::AddressFiles files(*services_.ui);
      data::NewFileWidths widths = data::loadNewFileWidths(s);
      files.createAddressFile(first, tableCreate_, apolloCreate_, widths.byFieldName());
    }
    // Checked again because the creation above may have failed.
    if (QFileInfo::exists(first)) openQpwDbf(first);
  }
  if (tableQPW_.isOpen()) applyFilter();
  updateMenuMruList();
  setButtons();
  if (services_.printers) data::printerReady(*services_.printers, *services_.ui);
  // Getting Started runs only while the setting is false and a handler is installed. It is queued
  // so this method finishes first.
  if (!s.readBool("Misc", "GettingStarted", false) && runs_.contains("mnuGettingStarted"))
    QTimer::singleShot(0, this, [this] { trigger("mnuGettingStarted"); });
  // The view follows whether a file really ended up open.
  view_->setVisible(tableQPW_.isOpen());
}

void TAddressMain::loadPreferences() {
  prefs_ = mainwindow::loadPreferences(settings());
}

// --- Opening files

bool TAddressMain::openQpwDbf(const QString& path) {
  // An empty path returns false without touching the file already open.
  if (path.isEmpty()) return false;
  tableQPW_.disableControls();
  data::Settings s = settings();
  // runs_.value gives an empty function when no Rebuild Indexes handler is installed.
  AddressFileOpener opener(tableQPW_, apollo1_, *services_.ui, s, runs_.value("mnuRebuildIndexes"));
  const bool opened = opener.open(path, &indexValid_);
  // onOpenQpwFile works from the cursor's actual state, so a failed open that left no file open
  // still switches to the no-data panel.
  onOpenQpwFile(tableQPW_.isOpen());
  tableQPW_.enableControls();
  QCoreApplication::processEvents();
  if (opened) {
    updateMenuMruList();
    // currentPath_ keeps the last path that opened; mruItemClick uses it to reopen the previous
    // file.
    currentPath_ = path;
  } else {
    currentPath_.clear();
  }
  setWindowTitle("Quillpost - " + path);
  // A new file makes any earlier memo search hit meaningless, so its Next button is hidden.
  memoSearchFound_ = false;
  view_->searchMemoNextButton()->hide();
  // Buttons and menus follow the file now open, whichever window asked.
  setButtons();
  return opened;
}

void TAddressMain::onOpenQpwFile(bool opened) {
  if (!opened) {
    tableQPW_.close();
    // The view goes before the panel comes, so the window never needs room
    // for both (it would keep that height).
    view_->hide();
    noData_->show();
    currentOrderTag_.clear();
    return;
  }
  noData_->hide();
  view_->show();
  view_->setMaxLengths(tableQPW_);
  // Every successful open starts sorted by Last Name, with the filter applied, at the first
  // record.
  setOrderTo("Last Name");
  applyFilter();
  tableQPW_.first();
}

QString TAddressMain::databasePath() const {
  // For /x/DATA/ADD0001.DBF this gives /x/DATA/. The result is empty when no file is open.
  if (!tableQPW_.isOpen()) return QString();
  return QFileInfo(tableQPW_.path()).absolutePath() + "/";
}

void TAddressMain::openFileMenuClick() {
  QString chosen = services_.ui->openFileName(QString(), services_.programFolder + "DATA/",
                                              "DBF Files (*.dbf *.DBF)");
  if (!chosen.isEmpty()) {
    // The suffix check ignores case, so "a.dbf" is accepted and "a.txt" is refused.
    if (QFileInfo(chosen).suffix().compare("DBF", Qt::CaseInsensitive) != 0) {
      services_.ui->infoBox("Must be a DBF file");
    } else {
      openQpwDbf(chosen);
    }
  }
  setButtons();
}

void TAddressMain::newFileMenuClick() {
  const QString folder = services_.programFolder + "DATA/";
  QDir().mkpath(folder);
  QString name = data::proposeNewFileName(folder);
  data::Settings s = settings();
  data::NewFileWidths widths = data::loadNewFileWidths(s);
  // An installed newDatabaseDialog can change both the name and the field widths. Without one,
  // only the name is asked for and then checked by validNewFileName.
  if (newDatabaseDialog) {
    // Returning setButtons() refreshes the controls on this early exit too.
    if (!newDatabaseDialog(&name, &widths)) return setButtons();
  } else if (!services_.ui->inputText("Create new database",
                                      "Enter the database name (no extension)", &name) ||
             !data::validNewFileName(name)) {
    return setButtons();
  }
  const QString path = folder + name + ".DBF";
  // The lookup ignores case, so an existing ADD0002.DBF also blocks creating add0002.
  if (QFileInfo::exists(data::findFileNoCase(folder, name + ".DBF"))) {
    services_.ui->infoBox(data::kFileExistsMessage);
  } else {
    data::AddressFiles files(*services_.ui);
    if (files.createAddressFile(path, tableCreate_, apolloCreate_, widths.byFieldName())) {
      // Both cursors are closed before openQpwDbf, so the new file is then held only by tableQPW_.
      tableCreate_.close();
      tableQPW_.close();
      QCoreApplication::processEvents();
      openQpwDbf(path);
    }
  }
  setButtons();
}

void TAddressMain::updateMenuMruList() {
  // The entries are rebuilt from settings each time. Old actions are freed with deleteLater
  // because one of them may be the action whose click is running now.
  for (QAction* a : mruActions_) {
    fileMenu_->removeAction(a);
    a->deleteLater();
  }
  mruActions_.clear();
  for (const QString& path : getMruList(settings())) {
    // A path is shown as it is: an "&" in it is a character, not an access key.
    QAction* a = fileMenu_->addAction(QString(path).replace("&", "&&"));
    a->setWhatsThis("Opens this address file again.");
    a->setObjectName("MRUItem");
    connect(a, &QAction::triggered, this, [this, path] { mruItemClick(path); });
    mruActions_ << a;
  }
}

void TAddressMain::mruItemClick(const QString& path) {
  // Remembers the file that is open. If the chosen file fails and leaves nothing open, the
  // previous file is opened again.
  QString previous = tableQPW_.isOpen() ? currentPath_ : QString();
  openQpwDbf(path);
  if (!tableQPW_.isOpen() && !previous.isEmpty()) openQpwDbf(previous);
  setButtons();
}

void TAddressMain::dialButtonClick(int which) {
  // Dialling needs a current record and the browse state.
  if (!hasRecord() || editing()) return;
  dialer::TQPDialer dialog(settings(), *services_.ui, services_.help, dialer::systemSerialDevices(),
                           this);
  // Button 1 dials PHONE; any other value dials PHONE2.
  dialog.setNumber(tableQPW_.text(which == 1 ? "PHONE" : "PHONE2"));
  data::centerForm(&dialog, this);
  dialog.exec();
}

void TAddressMain::dateLabelClick() {
  // The record being added counts too, even the first one of an empty file.
  if (!tableQPW_.isOpen() || !tableQPW_.hasRecord() || !dateDialog) return;
  QString stored = tableQPW_.text("DATE");
  // dateDialog edits the stored text in place and returns false on cancel.
  if (!dateDialog(&stored)) return;
  // Only the date is shown again: what was typed reaches the record at Save.
  if (commands_.setDate(stored)) view_->loadDate(tableQPW_);
  setButtons();
}

// --- State of the controls

bool TAddressMain::editing() const {
  // Any state other than browse, such as an insert or an edit, counts as editing.
  return tableQPW_.isOpen() && tableQPW_.state() != xbase::EditState::kBrowse;
}

bool TAddressMain::hasRecord() const {
  // recNo equal to recordCount + 1 is the position past the last record: with 10 records, recNo 11
  // means no record. An empty file gives 0 + 1 = 1.
  return tableQPW_.isOpen() && tableQPW_.recNo() != tableQPW_.recordCount() + 1;
}

void TAddressMain::setButtons() {
  const bool open = tableQPW_.isOpen();
  const bool edit = editing();
  // ready: a file is open, no edit is running and a record is current. Most commands need all
  // three.
  const bool ready = open && !edit && hasRecord();
  const bool filtered = !filter_.expression.isEmpty();

  for (const char* n : {"mnuEditMenu", "mnuRebuildIndexes", "mnuImportASCII", "mnuImportDBF"})
    enable(n, open);
  // The show and hide wishes are collected here and applied in two passes below.
  QMap<QString, bool> visible;
  for (const char* n : {"SaveButton", "CancelButton"}) {
    // Save and Cancel appear only while editing; Add, Edit, Delete and Exit appear only outside an
    // edit.
    visible[n] = edit;
    enable(n, edit);
  }
  enable("AddButton", open && !edit);
  enable("mnuAdd", open && !edit);
  // Set Filter stays usable while a filter is active, even one matching nothing, so an empty
  // result can still be changed.
  enable("mnuSetFilter", filtered || ready);
  for (const char* n : {"AddButton", "EditButton", "DeleteButton", "Exitbutton"})
    visible[n] = !edit;
  for (const char* n : {"SearchButton",     "EditButton",         "DeleteButton",
                        "BrowseButton",     "RecordFirst",        "RecordPrev",
                        "RecordNext",       "RecordLast",         "LabelsButton",
                        "LettersButton",    "Envelopesbutton",    "ReportsButton",
                        "mnuBrowse",        "mnuSearch",          "mnuEdit",
                        "mnuDelete",        "mnuClone",           "mnuOrder",
                        "mnuPrint",         "UtilitiesMenu",      "CopyRecordsOutMnu",
                        "mnuFirst",         "mnuPrior",           "mnuNext",
                        "mnuLast",          "ToClipboard1",       "mnuCountZip",
                        "mnuCheckStateZip", "mnuCheckDuplicates", "mnuConvertCase",
                        "mnuDeleteRecords", "mnuSearchReplace",   "mnuPrintLabels",
                        "mnuPrintLetters",  "mnuPrintEnvelopes",  "mnuPrintReports",
                        "mnuPrintRecord"})
    enable(n, ready);
  for (const char* n : {"DialButton", "DialButton2", "SearchMemoButton"}) visible[n] = ready;
  // The Next button of the memo search shows only after a hit, and not during an edit.
  visible["SearchMemoNextButton"] = memoSearchFound_ && !edit;
  visible["ClearfilterButton"] = filtered;
  // Hidden first, then shown: a moment with both sets on the bar would raise
  // the window's minimum width, and the window would keep that width.
  for (bool pass : {false, true})
    for (auto it = visible.cbegin(); it != visible.cend(); ++it)
      if (it.value() == pass) showControl(it.key(), pass);
  // Clear Filter is visible whenever a filter is set, but clickable only outside an edit.
  enable("ClearfilterButton", filtered && !edit);
  for (const char* n : {"mnuSaveFilter", "mnuClearFilter", "mnuTagAllFilterMatches"})
    enable(n, filtered);
  enable("FilterButton", filtered || ready);
  enable("FileMenu", !edit);
  enable("ExitMenu", !edit);
  enable("mnuRecord", open && !edit);
  for (const char* n : {"NewFileMenu", "OpenFileMenu", "mnuSystemReindex", "mnuPreferences",
                        "ClearTags1", "mnuRestoreFilter"})
    enable(n, !edit);
  view_->setEditing(edit);
  // When an edit starts with focus outside the field editors, focus moves to the last name, so
  // typing lands in a field.
  if (edit) {
    QWidget* f = QApplication::focusWidget();
    if (!qobject_cast<QLineEdit*>(f) && !qobject_cast<MemoEditor*>(f))
      view_->editor("LNAME")->setFocus();
  }
  updateFilterStatus();
}

void TAddressMain::updateFilterStatus() {
  if (!tableQPW_.isOpen()) {
    filterStatus_->hide();
    return;
  }
  filterStatus_->show();
  // With a filter, a count of 12 reads "12 filter matches". Without one, 0 reads "No records".
  const uint32_t count = apollo1_.queryRecCount();
  if (!filter_.expression.isEmpty()) {
    filterStatus_->setText(QString::number(count) + " filter matches");
  } else if (count > 0) {
    filterStatus_->setText(QString::number(count) + " records (no filter)");
  } else {
    filterStatus_->setText("No records");
  }
}

void TAddressMain::setExtraFields(bool visible) {
  data::setNameAndAddressFieldsVisible(tableQPW_, visible);
}

QString TAddressMain::orderName() const {
  // Empty when no order is set or the tag is not in sortOrders().
  return orderNameForTag(currentOrderTag_);
}

void TAddressMain::setOrderTo(const QString& name) {
  const QString tag = tagForOrderName(name);
  // An unknown name changes no tag, but still sets the status text and unticks every entry.
  if (!tag.isEmpty()) setCurrentOrder(tag);
  orderStatus_->setText("Sorted by " + name);
  for (auto it = sortActions_.begin(); it != sortActions_.end(); ++it)
    it.value()->setChecked(it.key().compare(name, Qt::CaseInsensitive) == 0);
}

void TAddressMain::setCurrentOrder(const QString& tag) {
  currentOrderTag_ = tag;
  // The tag is remembered even with no file open. The engine's order changes only when a file is
  // open and the tag has an area above 0.
  if (!tag.isEmpty() && tableQPW_.isOpen()) {
    int order = apollo1_.tagArea(tag);
    if (order > 0) apollo1_.setOrder(order);
  }
}

void TAddressMain::applyFilter() {
  filter_.applyFilter(apollo1_, *services_.ui, globalTagId_);
}

// --- Cursor events

void TAddressMain::connectCursorEvents() {
  // Insert, edit and post refresh the controls only once trackTableEvents_ is set in
  // firstActivation. Cancel refreshes them always.
  tableQPW_.afterInsert = [this] {
    if (!trackTableEvents_) return;
    setButtons();
    view_->editor("LNAME")->setFocus();
  };
  tableQPW_.afterEdit = [this] {
    if (trackTableEvents_) setButtons();
  };
  tableQPW_.afterPost = [this] {
    if (trackTableEvents_) setButtons();
    // Field skipping, turned on by addButtonClick, is turned off after every post and cancel.
    view_->setSkipFields(false, prefs_);
  };
  tableQPW_.afterCancel = [this] {
    setButtons();
    view_->setSkipFields(false, prefs_);
  };
  tableQPW_.dataChanged = [this] { dataChange(); };
}

void TAddressMain::dataChange() {
  // During an edit, the view keeps what was typed instead of reloading from the record.
  if (!editing()) {
    view_->load(tableQPW_);
    view_->loadMemo(tableQPW_);
  }
  updateFilterStatus();
}

// --- Records

void TAddressMain::recordFirstClick() {
  commands_.first();
  setButtons();
}

void TAddressMain::recordLastClick() {
  commands_.last();
  setButtons();
}

void TAddressMain::recordNextClick() {
  commands_.next();
  setButtons();
}

void TAddressMain::recordPrevClick() {
  commands_.prior();
  setButtons();
}

void TAddressMain::addButtonClick() {
  if (!tableQPW_.isOpen() || editing()) return;
  // The first page is shown so the field editors that get focus are visible.
  view_->showFirstPage();
  RecordAdder adder(tableQPW_, apollo1_, prefs_, *services_.ui, newRecordDialog);
  const RecordAdder::Outcome outcome = adder.add();
  // Any outcome other than kAdded leaves the view as it was and only refreshes the controls.
  if (outcome != RecordAdder::Outcome::kAdded) {
    setButtons();
    return;
  }
  // The memo editor is cleared on its own, because load() fills the fields and the memo has a
  // separate loader.
  view_->memo()->clear();
  view_->load(tableQPW_);
  setButtons();
  view_->editor(adder.focusField())->setFocus();
  view_->setSkipFields(true, prefs_);
}

void TAddressMain::editButtonClick() {
  // At end of file there is no record to edit.
  if (!tableQPW_.isOpen() || editing() || tableQPW_.eof()) return;
  tableQPW_.edit();
  setButtons();
}

bool TAddressMain::saveButtonClick() {
  if (!editing()) return false;
  // Refuse a character the file cannot hold and keep the edit open.
  for (QLineEdit* e : view_->editors()) {
    // firstUnstorable returns the first character the file cannot hold, or an empty string.
    QString bad = tableQPW_.firstUnstorable(e->text());
    if (bad.isEmpty()) continue;
    services_.ui->infoBox(QString("The character \"%1\" cannot be stored in this address file. "
                                  "Please change it before saving.")
                              .arg(bad));
    e->setFocus();
    return false;
  }
  // The memo is checked only after every field has passed, so at most one message appears per
  // save.
  QString bad = tableQPW_.firstUnstorable(view_->memo()->toPlainText());
  if (!bad.isEmpty()) {
    services_.ui->infoBox(QString("The character \"%1\" in the memo cannot be stored in this "
                                  "address file. Please change it before saving.")
                              .arg(bad));
    return false;
  }
  QString field;
  xbase::Status s = view_->store(tableQPW_, &field);
  // post runs only when store succeeded. A failure of either shows its own message, and the edit
  // stays open.
  if (s) s = tableQPW_.post();
  if (!s) {
    services_.ui->infoBox("The record could not be saved: " + QString::fromStdString(s.message()));
    return false;
  }
  // When the query count is still 0 after the save, the filter is applied again so the new record
  // can appear in the view.
  if (apollo1_.queryRecCount() == 0) applyFilter();
  setButtons();
  return true;
}

void TAddressMain::cancelButtonClick() {
  tableQPW_.cancel();
  // After cancel, both the fields and the memo are reloaded from the record.
  view_->load(tableQPW_);
  view_->loadMemo(tableQPW_);
  setButtons();
}

void TAddressMain::deleteButtonClick() {
  if (!hasRecord() || editing()) return;
  commands_.deleteCurrent();
  setButtons();
}

void TAddressMain::cloneClick() {
  if (!hasRecord() || editing()) return;
  const bool cloned = commands_.clone();
  setButtons();
  // The message appears only when the clone succeeded.
  if (cloned) services_.ui->infoBox("Clone completed. Current record is an exact copy");
}

// --- Keys and closing

bool TAddressMain::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses to widgets of this window are looked at, and none while a modal dialog is
  // open, so dialogs keep their own keys.
  if (event->type() != QEvent::KeyPress) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != this || QApplication::activeModalWidget()) return false;
  return handleKey(static_cast<QKeyEvent*>(event));
}

bool TAddressMain::handleKey(QKeyEvent* key) {
  const bool edit = editing();
  // Only Ctrl, Alt and Shift count. The keypad flag is masked out, so Ctrl with the keypad Enter
  // still saves.
  const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  const int k = key->key();
  const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
  // Alt+Enter saves and then offers to add another record. Ctrl+Enter below only saves.
  if (edit && enter && mods == Qt::AltModifier) {
    if (saveButtonClick() && services_.ui->yesNoBox("Add another record?", "Add")) addButtonClick();
    return true;
  }
  if (edit && enter && mods == Qt::ControlModifier) {
    saveButtonClick();
    return true;
  }
  // During an edit, Page Down asks whether to save. Otherwise it moves to the next record, or to
  // the last one with Ctrl.
  if (k == Qt::Key_PageDown) {
    if (edit) {
      if (services_.ui->yesNoBox("Save changes?", "Save")) saveButtonClick();
    } else if (hasRecord() || tableQPW_.isOpen()) {
      mods == Qt::ControlModifier ? recordLastClick() : recordNextClick();
    }
    // Page Down is always consumed, even with no file open.
    return true;
  }
  if (k == Qt::Key_PageUp && !edit) {
    mods == Qt::ControlModifier ? recordFirstClick() : recordPrevClick();
    return true;
  }
  if (k == Qt::Key_Escape && edit) {
    if (services_.ui->yesNoBox("Cancel changes?", "Cancel")) cancelButtonClick();
    return true;
  }
  // Ctrl with an arrow goes through trigger only when the matching menu entry is enabled, but the
  // key is consumed either way.
  if (mods == Qt::ControlModifier && !edit) {
    const QMap<int, QString> moves = {{Qt::Key_Up, "mnuFirst"},
                                      {Qt::Key_Left, "mnuPrior"},
                                      {Qt::Key_Right, "mnuNext"},
                                      {Qt::Key_Down, "mnuLast"}};
    if (moves.contains(k)) {
      if (actions_[moves[k]]->isEnabled()) trigger(moves[k]);
      return true;
    }
  }
  // Shift+F1 stands in for the title bar's help button: the next control
  // clicked shows its "What's this?" text.
  if (k == Qt::Key_F1 && mods == Qt::ShiftModifier) {
    QWhatsThis::enterWhatsThisMode();
    return true;
  }
  if (k == Qt::Key_F1 && mods == Qt::NoModifier && services_.help) {
    services_.help->showContext(kMainHelpContext);
    return true;
  }
  // Any other key goes on to the widget it was meant for.
  return false;
}

void TAddressMain::closeEvent(QCloseEvent* event) {
  // An edit still open is cancelled, not saved, before the file closes.
  if (tableQPW_.isOpen()) {
    QCoreApplication::processEvents();
    tableQPW_.cancel();
    tableQPW_.close();
  }
  data::Settings s = settings();
  // The window's placement is saved whether or not a file was open.
  data::saveFormPlacement(this, s);
  // The windows that belong to this one (help) close with it: the program
  // ends with its main window.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isWindow() && w->isVisible()) w->close();
  QMainWindow::closeEvent(event);
}

}  // namespace mainwindow
