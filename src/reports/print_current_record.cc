// TPrintCurrentRecord: see print_current_record.h.
#include "reports/print_current_record.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/help.h"

namespace reports {

// Makes one check box per entry of printFields(), in index order, so box i always stands for entry
// i of the PrintChoices that choices() returns. The boxes start ticked, and the buttons are added
// after the grid.
TPrintCurrentRecord::TPrintCurrentRecord(const ReportWindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("TPrintCurrentRecord"));
  setWindowTitle(QStringLiteral("Print Current Record"));
  setWhatsThis(QStringLiteral(
      "Prints the record on screen on a sheet of its own: tick the fields to print."));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  const auto& fields = printFields();
  for (int i = 0; i < kPrintFieldCount; ++i) {
    const PrintField& f = fields[size_t(i)];
    auto* box = new QCheckBox(QString::fromLatin1(f.caption), this);
    box->setObjectName(QString::fromLatin1(f.box));
    box->setChecked(true);
    box->setWhatsThis(i == kMemoChoice
                          ? QStringLiteral("Prints the record's memo after the fields, in italics.")
                          : QStringLiteral("Prints the record's %1 with its label.")
                                .arg(QString::fromLatin1(f.caption)));
    // boxes_ keeps the boxes by field index, so choices() and AllClick read and set them without
    // searching the layout.
    boxes_[size_t(i)] = box;
    // Three columns of seven, down each column in print order.
    grid->addWidget(box, i % 7, i / 7);
  }
  all_ = new QCheckBox(QStringLiteral("All"), this);
  all_->setObjectName(QStringLiteral("All"));
  all_->setChecked(true);
  all_->setWhatsThis(QStringLiteral("Ticks every field, or clears them all."));
  // The field boxes fill rows 0 to 6, so row 7 of column 0 puts "All" just under the first column.
  grid->addWidget(all_, 7, 0);
  // clicked, not toggled, is used, so AllClick runs only when the user clicks "All". Clearing
  // single boxes by hand leaves "All" as it was.
  connect(all_, &QCheckBox::clicked, this, &TPrintCurrentRecord::AllClick);

  buttons_ = new QHBoxLayout;
  layout->addLayout(buttons_);
  QPushButton* print = addButton(QStringLiteral("&Print"), "PrintNow",
                                 QStringLiteral("Prints the record with the ticked fields."));
  QPushButton* preview =
      addButton(QStringLiteral("Pre&view"), "Previewbutton",
                QStringLiteral("Shows the printout on screen before you print it."));
  QPushButton* setup = addButton(QStringLiteral("Printer &Setup"), "PrinterSetup",
                                 QStringLiteral("Chooses the printer and its paper."));
  QPushButton* cancel =
      addButton(QStringLiteral("&Cancel"), "CancelButton", QStringLiteral("Closes this window."));
  // Every button added through addButton has autoDefault off, so Enter can only trigger Cancel,
  // the one default button, and never Print.
  cancel->setDefault(true);
  QPushButton* help = addButton(QStringLiteral("&Help"), "HelpButton",
                                QStringLiteral("Shows help about printing the current record."));
  // The stretch goes in at index 0 once all buttons are in the row, which pushes the whole row to
  // the right edge.
  buttons_->insertStretch(0);
  connect(print, &QPushButton::clicked, this, [this] { DoPrint(false); });
  connect(preview, &QPushButton::clicked, this, [this] { DoPrint(true); });
  connect(setup, &QPushButton::clicked, this, &TPrintCurrentRecord::PrinterSetupClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The Help button and F1 share this lambda. It does nothing when the context carries no help
  // object.
  const auto showHelp = [this] {
    if (context_.help) context_.help->showContext(kPrintCurrentRecordHelpContext);
  };
  connect(help, &QPushButton::clicked, this, showHelp);
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, showHelp);
}

TPrintCurrentRecord::~TPrintCurrentRecord() = default;

QPushButton* TPrintCurrentRecord::addButton(const QString& text, const char* name,
                                            const QString& whatsThis) {
  auto* b = new QPushButton(text, this);
  b->setObjectName(QString::fromLatin1(name));
  b->setWhatsThis(whatsThis);
  b->setAutoDefault(false);
  buttons_->addWidget(b);
  return b;
}

// Entry i is taken from box i, so the order matches printFields() and the grid.
PrintChoices TPrintCurrentRecord::choices() const {
  PrintChoices c;
  for (int i = 0; i < kPrintFieldCount; ++i) c[size_t(i)] = boxes_[size_t(i)]->isChecked();
  return c;
}

// Gives every field box the new state of "All". Boxes already in that state stay unchanged.
void TPrintCurrentRecord::AllClick() {
  for (QCheckBox* box : boxes_) box->setChecked(all_->isChecked());
}

// The canvas is made on first use and kept for the dialog's life, so choices made in Printer Setup
// carry over to later Print or Preview runs.
platform::PrintCanvas& TPrintCurrentRecord::printer() {
  if (!printer_) printer_ = makeWindowPrinter(context_);
  return *printer_;
}

void TPrintCurrentRecord::DoPrint(bool preview) {
  // Without a cursor or a UI nothing is printed and endLine_ keeps its last value.
  if (!context_.cursor || !context_.services.ui) return;
  // Copies the services so the main window and help can point at this dialog without changing
  // context_.
  printing::PrintServices services = context_.services;
  services.mainWindow = this;
  services.help = context_.help;
  // Passes &endLine_, which receives the run's status line for lastEndLine().
  printSingleRecord(*context_.cursor, choices(), preview, *context_.services.ui, services,
                    context_.hooks, &printer(), &endLine_);
}

void TPrintCurrentRecord::PrinterSetupClick() {
  printerSetup(context_, printer());
}

}  // namespace reports
