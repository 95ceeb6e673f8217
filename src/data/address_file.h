// Creating, opening and validating address files.
#pragma once

#include <QHash>
#include <QString>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "platform/ui.h"

namespace data {

// Widths of the text fields whose width the user chooses, by field name;
// fields missing here get their default.
using FieldWidths = QHash<QString, int>;

// Sets the address file's persistent and calculated fields on a cursor.
// globalTagId is read whenever Tagged is computed (the owner keeps it current).
void configureAddressCursor(RecordCursor& cursor, const QString* globalTagId);
// Shows or hides the calculated name and address fields (FullName,
// FullNameWithPrefix, CityStateZip) that designs may print.
void setNameAndAddressFieldsVisible(RecordCursor& cursor, bool visible);

class AddressFiles {
 public:
  explicit AddressFiles(platform::Ui& ui) : ui_(ui) {}

  // Writes a new address file with its 26 tags at path and leaves the
  // creation cursor closed. Messages: "Create failed", "File creation failed",
  // "Unable to create index files".
  bool createAddressFile(const QString& path, RecordCursor& cursor, Apollo& engine,
                         const FieldWidths& widths);
  // Replaces the table's structural index with the 26 address tags.
  bool buildAddressTags(RecordCursor& cursor, Apollo& engine);
  // Opens any DBF whose fields include the cursor's stored persistent fields.
  bool openTableFile(const QString& path, RecordCursor& cursor, bool exclusive = true);
  // openTableFile with the program's message on failure. *indexValid tells
  // whether the file's index can be trusted.
  bool openQpwFile(const QString& path, RecordCursor& cursor, Apollo& engine, bool* indexValid);

 private:
  platform::Ui& ui_;
};

// True when every address tag is in the file's index and the index was
// closed cleanly after its last change.
bool checkValidIndex(const Apollo& engine);

// The first ADDnnnn name without a .DBF of that name in folder (ADD0001 when
// every one exists).
QString proposeNewFileName(const QString& folder);
// A new file's name: at most 8 characters, a letter or underscore first, then
// letters, digits or underscores.
bool validNewFileName(const QString& name);
inline const char* kInvalidNameNote =
    "Invalid name. Must start with A..Z, followed by A..Z,0..9 or \"_\" (underscore)";
inline const char* kFileExistsMessage = "That file already exists.Please select another name";

}  // namespace data
