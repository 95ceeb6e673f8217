// The report command of quillpost-batch: a designed report (by its
// description) printed for the chosen records onto a printer or into a PDF
// file, through the same run as the Print button, without windows. The
// built-in reports are asked for with --builtin N.
#pragma once

#include "printing/batch_session.h"

namespace reports {

// The options the report command takes besides the shared ones.
printing::BatchCommandOptions reportCommandOptions();

// Runs the command on a session whose program folder is set up, whose
// address file is open and whose output is chosen; --builtin N prints that
// built-in list report instead of a designed one. Returns the process's exit
// code: 0 when the report was printed, 1 when it was refused or failed
// (the reason written to the session's stream).
int runReportCommand(printing::BatchSession& session);

}  // namespace reports
