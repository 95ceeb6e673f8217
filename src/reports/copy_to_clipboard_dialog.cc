/*
 * A modal choice of which groups of the current record go to the clipboard: five check boxes, all
 * ticked at first, and Ok, Cancel and Help buttons. Ok ends exec() with kOk, while Cancel, Esc and
 * the close box end it with kCancel through the overridden reject(). choices() then reads the
 * boxes into the ClipboardChoices that recordAsClipboardText takes. Help and F1 open help context
 * kHelpContext when a help object was given.
 */
#include "reports/copy_to_clipboard_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/help.h"

namespace reports {

TCopyToClipBoard::TCopyToClipBoard(platform::Help* help, QWidget* parent)
    : QDialog(parent), help_(help) {
  setObjectName("TCopyToClipBoard");
  setWindowTitle("Copy Record To Clipboard");
  setWhatsThis("Choose which parts of the current record are copied to the clipboard as text.");
  auto* layout = new QVBoxLayout(this);
  auto* boxes = new QVBoxLayout;
  layout->addLayout(boxes);

  name_ = addBox("name", "Name, Organization, Title",
                 "Copies the name line (prefix, first name, middle initial, last name), the "
                 "title and the organization.");
  address_ = addBox("address", "Address",
                    "Copies both address lines, the city, state and ZIP line and the country.");
  phoneNumbers_ = addBox("phonenumbers", "Phone Numbers", "Copies phone 1 and phone 2.");
  codes_ = addBox("codes", "Codes", "Copies the record's codes.");
  // "&&" shows as a single ampersand.
  comments_ = addBox("comments", "Comments 1 && 2", "Copies comment 1 and comment 2.");
  // addBox makes the boxes with the dialog as parent, and they are only placed here; this list's
  // order is their order on screen.
  for (QCheckBox* box : {name_, address_, phoneNumbers_, codes_, comments_}) boxes->addWidget(box);

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  auto* ok = new QPushButton("Ok", this);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  ok->setWhatsThis("Copies the ticked parts of the record to the clipboard.");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setWhatsThis("Closes this window without copying anything.");
  auto* helpButton = new QPushButton("&Help", this);
  helpButton->setObjectName("HelpButton");
  helpButton->setWhatsThis("Shows help about copying a record to the clipboard.");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(helpButton);

  // kOk is 1, the same value as QDialog::Accepted, but a cancel returns 2 rather than Rejected's
  // 0.
  connect(ok, &QPushButton::clicked, this, [this] { done(kOk); });
  connect(cancel, &QPushButton::clicked, this, &TCopyToClipBoard::reject);
  auto showHelp = [this] {
    // With no help object, both Help and F1 do nothing.
    if (help_) help_->showContext(kHelpContext);
  };
  connect(helpButton, &QPushButton::clicked, this, showHelp);
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, showHelp);
}

QCheckBox* TCopyToClipBoard::addBox(const char* objectName, const QString& text,
                                    const QString& whatsThis) {
  auto* box = new QCheckBox(text, this);
  box->setObjectName(objectName);
  // Every box starts ticked, so a dialog left untouched yields all five groups, as the
  // ClipboardChoices defaults do.
  box->setChecked(true);
  box->setWhatsThis(whatsThis);
  return box;
}

ClipboardChoices TCopyToClipBoard::choices() const {
  ClipboardChoices c;
  c.name = name_->isChecked();
  c.address = address_->isChecked();
  c.phoneNumbers = phoneNumbers_->isChecked();
  c.codes = codes_->isChecked();
  c.comments = comments_->isChecked();
  return c;
}

// Esc and the window's close box answer like the Cancel button.
void TCopyToClipBoard::reject() {
  done(kCancel);
}

}  // namespace reports
