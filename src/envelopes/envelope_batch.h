// The envelopes command of quillpost-batch: an envelope design (by its
// description, or one made on the spot for a size: the record's address
// block in the USPS address area with its POSTNET code under it) printed
// for the chosen records onto a printer or into a PDF file, through the same
// run as the Print button, without windows. The PDF printer's pages are the
// envelopes themselves; a printer takes them as the settings file's
// "Envelope Feed" says.
#pragma once

#include <functional>

#include "layout/imb_barcode.h"
#include "printing/batch_session.h"

namespace layout {
class Design;
}

namespace envelopes {

struct EnvelopePrintRequest;
struct EnvelopePrintHooks;

// The options the envelopes command takes besides the shared ones.
printing::BatchCommandOptions envelopesCommandOptions();

// The design made for a size: an address block in 12-point Arial filling
// the size's USPS address area, and under it a POSTNET code of the ZIP
// (printed when the ZIP has 5, 9 or 11 digits), or with imb an Intelligent
// Mail barcode of those settings instead. The design's size is set.
void buildSizeDesign(layout::Design& design, int sizeCode,
                     const layout::ImbSettings* imb = nullptr);

// Runs the command on a session whose program folder is set up, whose
// address file is open and whose output is chosen. Returns the process's
// exit code: 0 when every envelope was printed, 1 when the run was refused
// or failed (the reason written to the session's stream). adjust, when
// given, changes the request and hooks just before the run.
using EnvelopeRunAdjustment = std::function<void(EnvelopePrintRequest&, EnvelopePrintHooks&)>;
int runEnvelopesCommand(printing::BatchSession& session, const EnvelopeRunAdjustment& adjust = {});

}  // namespace envelopes
