/*
 * Provides the Search dialog and the seek it drives. searchButtonClick builds a TSearchBox preset
 * to the window's current order, centres it and runs it modally. On Ok with non-empty text it
 * calls searchStartingWith, which switches the window's order, seeks the upper-cased text on the
 * window's Apollo engine and puts the cursor back on its old record when nothing matches. The
 * dialog only collects an order name and a text; it reads and moves no data itself.
 */
#include "mainwindow/search_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

#include "data/placement.h"
#include "mainwindow/sort_orders.h"
#include "mainwindow/taddress_main.h"
#include "platform/help.h"

namespace mainwindow {

TSearchBox::TSearchBox(const QString& orderName, platform::Help& help, QWidget* parent)
    : QDialog(parent), help_(help) {
  setObjectName("TSearchBox");
  setWindowTitle("Search");
  setWhatsThis("Finds the first record whose value in a sort order starts with what you type.");

  auto* orderLabel = new QLabel("Search &Order", this);
  order_ = new QComboBox(this);
  order_->setObjectName("OrderCombo");
  order_->setEditable(false);
  order_->setWhatsThis(
      "The sort order to search in. The file is shown in this order after the search.");
  orderLabel->setBuddy(order_);
  for (const SortOrder& o : sortOrders()) order_->addItem(o.name);
  // Qt::MatchFixedString compares without case unless Qt::MatchCaseSensitive is added, so "last
  // name" still selects "Last Name". An unknown or empty name falls back to index 0, the first
  // order in sortOrders().
  const int at = order_->findText(orderName, Qt::MatchFixedString);
  order_->setCurrentIndex(at >= 0 ? at : 0);

  prompt_ = new QLabel(this);
  prompt_->setObjectName("PromptLabel");
  text_ = new QLineEdit(this);
  text_->setObjectName("SearchEdit");
  text_->setMaxLength(255);
  text_->setWhatsThis(
      "The start of the value to find, in any letter case. If no record starts with it, the "
      "record shown stays where it was.");
  prompt_->setBuddy(text_);

  auto* ok = new QPushButton("Ok", this);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  ok->setWhatsThis("Goes to the first record that starts with the text.");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setWhatsThis("Closes the window without searching.");
  auto* helpButton = new QPushButton("&Help", this);
  helpButton->setObjectName("HelpButton");
  helpButton->setWhatsThis("Opens the help page about searching.");
  auto* mouseHelp = new QToolButton(this);
  mouseHelp->setObjectName("MouseHelpButton");
  mouseHelp->setText("?");
  mouseHelp->setWhatsThis("Click here, then on any control, to read what it does.");

  // This is connected after setCurrentIndex above has already run, so that first selection emits
  // nothing to this slot.
  connect(order_, &QComboBox::currentIndexChanged, this, &TSearchBox::orderChanged);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(helpButton, &QPushButton::clicked, this,
          [this] { help_.showContext(kSearchHelpContext); });
  connect(mouseHelp, &QToolButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { help_.showContext(kSearchHelpContext); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(mouseHelp);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(helpButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(orderLabel);
  layout->addWidget(order_);
  layout->addWidget(prompt_);
  layout->addWidget(text_);
  layout->addLayout(buttons);

  // Filled by hand for that reason: without this call the prompt would stay blank until the user
  // changed the order.
  orderChanged();
  text_->setFocus();
}

QString TSearchBox::orderName() const {
  return order_->currentText();
}

QString TSearchBox::text() const {
  return text_->text();
}

void TSearchBox::orderChanged() {
  // Choosing City, for example, gives "Search City starting with...".
  prompt_->setText("Search " + orderName() + " starting with...");
  // Focus goes back to the text box, so the user can type straight after picking an order.
  text_->setFocus();
}

bool searchStartingWith(TAddressMain& window, const QString& orderName, const QString& text) {
  data::Apollo& apollo = window.apollo1();
  data::RecordCursor& cursor = window.tableQPW();
  // The order is switched first so the seek runs on that order's tag. It stays switched
  // afterwards, whether or not a record was found.
  window.setOrderTo(orderName);
  // Exact matching is off so that a key only has to start with the text. Soft seek sets where a
  // miss leaves the cursor, which the restore below deals with.
  apollo.setExact(false);
  apollo.setSoftSeek(true);
  // The position is saved only when the cursor stands on a real record. At end of file, or in an
  // empty file, there is nothing to go back to.
  const bool hadRecord = cursor.hasRecord() && !cursor.eof();
  const uint32_t recno = cursor.recNo();
  // The text is upper-cased first, so typing "smi" seeks "SMI".
  const bool found = apollo.seek(text.toUpper());
  // A soft seek that misses stands on the next key; the user asked for a
  // match, so the record they were on comes back.
  if (!found && hadRecord) cursor.goTo(recno);
  // Soft seek is turned off again so later seeks on the shared engine are not left soft. Exact
  // matching stays off.
  apollo.setSoftSeek(false);
  return found;
}

void searchButtonClick(TAddressMain& window) {
  // With no file open, the dialog is not shown at all.
  if (!window.tableQPW().isOpen()) return;
  // Preselects the order whose tag is current. An empty name, when no order has been set, makes
  // the combo fall back to its first entry.
  TSearchBox dialog(orderNameForTag(window.currentOrderTag()), *window.services().help, &window);
  data::centerForm(&dialog, &window);
  // Cancel and an empty text both skip the search. The found/not-found result is not used here.
  if (dialog.exec() == QDialog::Accepted && !dialog.text().isEmpty())
    searchStartingWith(window, dialog.orderName(), dialog.text());
  // The controls are refreshed on every path, since the order or the record may have changed.
  window.setButtons();
}

}  // namespace mainwindow
