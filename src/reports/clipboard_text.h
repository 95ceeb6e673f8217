// The current record as plain text for the clipboard, in the groups the
// "Copy Record To Clipboard" dialog lets the user choose.
#pragma once

#include <QString>

#include "data/record_cursor.h"

namespace platform {
class Ui;
}

namespace reports {

struct ClipboardChoices {
  bool name = true;          // name line, title, organisation
  bool address = true;       // streets, city/state/ZIP line, country
  bool phoneNumbers = true;  // phone 1 and 2
  bool codes = true;
  bool comments = true;  // comments 1 and 2
};

// The record's text: every non-empty line followed by CR LF. A line holding
// only blanks counts as empty. The text is never cut, however long the
// fields are.
QString recordAsClipboardText(const data::FieldReader& read, const ClipboardChoices& choices);

// Replaces the clipboard's contents with the record's text and tells the user.
void copyRecordToClipboard(const data::FieldReader& read, const ClipboardChoices& choices,
                           platform::Ui& ui);

}  // namespace reports
