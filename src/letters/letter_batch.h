// The letters command of quillpost-batch: a stored letter (by its
// description) merged with the chosen records and printed onto a printer or
// into a PDF file, through the same run as the Print button, without
// windows.
#pragma once

#include "printing/batch_session.h"

namespace letters {

// The options the letters command takes besides the shared ones.
printing::BatchCommandOptions lettersCommandOptions();

// Runs the command on a session whose program folder is set up, whose
// address file is open and whose output is chosen. Returns the process's
// exit code: 0 when every letter was printed, 1 when the run was refused or
// failed (the reason written to the session's stream).
int runLettersCommand(printing::BatchSession& session);

}  // namespace letters
