// The import command of quillpost-batch: the lines of a comma-separated
// file appended to an address file with the columns paired on the command
// line, through the same run as the "ASCII File Import" window, and the
// index tags rebuilt.
#pragma once

#include <QStringList>

#include "data/record_cursor.h"
#include "printing/batch_session.h"

namespace utilities {

// The options the import command takes besides the shared ones.
printing::BatchCommandOptions importCommandOptions();

// Reads a --map text ("1=LNAME,2=First Name,...": column number, then a
// field name or display label) into the label each column is paired with.
// False with *error for a bad entry, an unknown field, a column or field
// named twice.
bool parseImportMap(const QString& map, const data::RecordCursor& cursor, QStringList* pairs,
                    QString* error);

// Runs the command on a session whose address file is open. Returns the
// exit code: 0 when every line was imported and the indexes rebuilt, 1
// otherwise (the reason written to the session's stream).
int runImportCommand(printing::BatchSession& session);

}  // namespace utilities
