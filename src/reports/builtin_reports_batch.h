// The built-in reports from quillpost-batch: `report --builtin N` prints
// one of the four built-in list reports for the chosen records onto a
// printer or into a PDF file, through the same run as the report screen's
// Print button, without windows.
#pragma once

#include "printing/batch_session.h"

namespace reports {

// The options of a built-in report besides the shared ones.
printing::BatchCommandOptions builtInReportCommandOptions();

// Runs a built-in report on a session whose program folder is set up,
// whose address file is open and whose output is chosen. Returns the
// process's exit code: 0 when the report printed, 1 when it was refused or
// failed (the reason written to the session's stream).
int runBuiltInReportCommand(printing::BatchSession& session);

}  // namespace reports
