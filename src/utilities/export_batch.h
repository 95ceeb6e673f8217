// The export command of quillpost-batch: the address file's live records,
// or those matching a filter, copied into a DBF file with their memos or a
// comma-delimited text file, by the same copy as the Export window.
#pragma once

#include "printing/batch_session.h"

namespace utilities {

// The options the export command takes besides the shared ones.
printing::BatchCommandOptions exportCommandOptions();

// Runs the command on a session whose address file is open. Returns the
// process's exit code: 0 when every record was copied, 1 when the run was
// refused or failed (the reason written to the session's stream).
int runExportCommand(printing::BatchSession& session);

}  // namespace utilities
