// The zipcount command of quillpost-batch: the ZIP code count of the chosen
// records, printed as its report onto a printer or into a PDF file, or
// written as comma-separated text (one KEY,COUNT line per key, in the
// report's order).
#pragma once

#include "printing/batch_session.h"

namespace reports {

// The options the zipcount command takes besides the shared ones.
printing::BatchCommandOptions zipCountCommandOptions();

// Runs the command on a session whose program folder is set up and whose
// address file is open; it chooses its output itself (--csv, --pdf or
// --printer). Returns the process's exit code: 0 when the count was
// written or printed, 1 when it was refused or failed (the reason written
// to the session's stream).
int runZipCountCommand(printing::BatchSession& session);

}  // namespace reports
