// The labels command of quillpost-batch: a label design (by its description,
// or the design a new label starts with on a template's stock) printed for
// the chosen records onto a printer or into a PDF file, through the same run
// as the Print button, without windows.
#pragma once

#include <functional>

#include "printing/batch_session.h"

namespace labels {

// The options the labels command takes besides the shared ones.
printing::BatchCommandOptions labelsCommandOptions();

// Runs the command on a session whose program folder is set up, whose
// address file is open and whose output is chosen. Returns the process's
// exit code: 0 when every label was printed, 1 when the run was refused or
// failed (the reason written to the session's stream).
// adjust, when given, changes the request and hooks just before the run (a
// benchmark turns the run into a preview and times it).
struct LabelPrintRequest;
struct LabelPrintHooks;
using LabelRunAdjustment = std::function<void(LabelPrintRequest&, LabelPrintHooks&)>;
int runLabelsCommand(printing::BatchSession& session, const LabelRunAdjustment& adjust = {});

}  // namespace labels
