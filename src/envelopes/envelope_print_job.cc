/*
 * Runs one envelope print or preview. The constructor fills every hook left empty with a default
 * built on the job's copy of the print services: a preview recording canvas, a modal TEnvelopeForm
 * that drives the run, and a preview form. DoPrint goes through a fixed order: it reads the feed,
 * loads the layout unless it is built, checks the size, asks for the paper, shows the pre-print
 * step, saves preferences, chooses records and then walks them. It sorts the ending into an
 * EnvelopeJobEnd and a status line, and every early return leaves that line empty and the count at
 * zero.
 */
#include "envelopes/envelope_print_job.h"

#include <QFileInfo>

#include "data/apollo.h"
#include "data/layout_names.h"
#include "data/settings.h"
#include "envelopes/envelope_form.h"
#include "layout/design.h"
#include "platform/ui.h"

namespace envelopes {

EnvelopePrintJob::EnvelopePrintJob(layout::Design& design, data::Apollo& engine, platform::Ui& ui,
                                   const printing::PrintServices& services, QString programFolder,
                                   platform::PrintCanvas& printer, EnvelopePrintHooks hooks)
    : design_(design),
      engine_(engine),
      ui_(ui),
      services_(services),
      programFolder_(std::move(programFolder)),
      printer_(printer),
      hooks_(std::move(hooks)) {
  // The default hooks capture this, so they must not be called after the job is destroyed.
  if (!hooks_.previewCanvas) {
    hooks_.previewCanvas = [this](const platform::PrintCanvas& printer) {
      return printing::makePreviewCanvas(services_, printer);
    };
  }
  if (!hooks_.runStatus) {
    hooks_.runStatus = [this](platform::PrintCanvas& canvas, EnvelopeRun& run, bool preview) {
      TEnvelopeForm window(canvas, run, preview, ui_, services_.help, services_.mainWindow);
      window.exec();
      return window.outcome();
    };
  }
  if (!hooks_.showPreview) {
    hooks_.showPreview = [this](std::shared_ptr<const platform::Recording> recording) {
      auto form = printing::makePreviewForm(services_, std::move(recording), nullptr);
      form->setWindowTitle(QStringLiteral("Preview Envelope"));
      form->setInitialZoom(1);
      form->exec();
    };
  }
}

EnvelopeJobEnd EnvelopePrintJob::DoPrint(const EnvelopePrintRequest& request) {
  // Reset first so that the early returns below report no status line and no envelopes.
  endLine_.clear();
  printed_ = 0;
  const EnvelopeDefinition& def = request.definition;
  data::Settings settings(services_.settingsPath);
  // With printer preferences, the stored printer settings are also applied to printer_; without
  // them, only the feed is read from the settings file.
  feed_ = request.printerPreferences ? loadEnvelopePreferences(settings, printer_)
                                     : readEnvelopeFeed(settings);
  if (!request.designBuilt) {
    design_.clear();
    // programFolder_ must end in "/" for this path to be right, and an empty path or a path that
    // is not a file counts as a removed layout.
    const QString path = data::layoutFilePath(programFolder_ + "sysdata/", def.binary);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
      ui_.infoBox(kRemovedEnvelopeLayout);
      return EnvelopeJobEnd::MissingLayout;
    }
    // An unreadable layout is told to the user; printing on would give
    // blank envelopes.
    QString error;
    if (!design_.load(path, &error, def.description)) {
      ui_.infoBox(error);
      return EnvelopeJobEnd::MissingLayout;
    }
  }
  // A width of zero or less marks a size code the list does not know, and the message names the
  // trimmed description and the code.
  if (def.width() <= 0) {
    ui_.infoBox(QStringLiteral("The envelope size of \"%1\" is not known (size code %2).")
                    .arg(def.description.trimmed())
                    .arg(def.code));
    return EnvelopeJobEnd::UnknownSize;
  }

  printer_.setTitle(QStringLiteral("Quillpost"));
  // The paper is set before the pre-print step so that dialog shows, and warns against, the paper
  // chosen here; the step may also rewrite feed_.
  requestEnvelopePaper(printer_, def.code, feed_);
  if (hooks_.prePrint && !hooks_.prePrint(printer_, &feed_, def.code))
    return EnvelopeJobEnd::Cancelled;
  // A failed save is only reported, and printing goes on.
  if (request.printerPreferences && !saveEnvelopePreferences(settings, printer_, feed_))
    ui_.infoBox(settings.lastError());

  // The choice is local, so it lasts until DoPrint returns, across the whole run.
  printing::RecordChoice choice(engine_, ui_);
  if (!choice.begin(request.scope, request.fromCurrent)) return EnvelopeJobEnd::ViewRefused;
  if (choice.refuseWhenEmpty()) return EnvelopeJobEnd::NoRecords;

  EnvelopeRunSettings settingsOfRun;
  settingsOfRun.width = def.width();
  settingsOfRun.height = def.height();
  settingsOfRun.feed = feed_;
  // Only the current-record scope limits the run to one envelope; the other scopes walk the
  // cursor.
  settingsOfRun.onlyCurrent = request.scope == printing::RecordScope::CurrentRecord;
  settingsOfRun.preview = request.preview;
  EnvelopeRun run(design_, engine_, settingsOfRun);

  std::unique_ptr<platform::RecordingCanvas> recorder;
  platform::PrintCanvas* canvas = &printer_;
  // A preview draws into a recording canvas titled like the printer, and nothing is sent to
  // printer_.
  if (request.preview) {
    recorder = hooks_.previewCanvas(printer_);
    recorder->setTitle(QStringLiteral("Quillpost"));
    canvas = recorder.get();
  }
  // Serial numbers (Intelligent Mail barcodes) go on from where the last
  // printed mailing left them, and are stored again only when this run
  // printed its envelopes.
  design_.beginRun(services_.settingsPath);
  const printing::PrintStatusOutcome outcome = hooks_.runStatus(*canvas, run, request.preview);
  printed_ = run.envelopesPrinted();
  const printing::PrintStatusTexts& texts = envelopeStatusTexts();
  // A print failure comes first. The run has aborted the job, so it reads as canceled, the user
  // sees the reason, and the serials are not committed.
  if (!design_.printFailure().isEmpty()) {
    endLine_ = request.preview ? texts.previewCanceled : texts.printCanceled;
    ui_.infoBox(design_.printFailure());
    return EnvelopeJobEnd::Failed;
  }
  if (outcome.job.failed()) {
    endLine_ = request.preview ? texts.previewFailed : texts.printFailed;
    return EnvelopeJobEnd::Failed;
  }
  if (outcome.job.aborted()) {
    endLine_ = request.preview ? texts.previewCanceled : texts.printCanceled;
    return EnvelopeJobEnd::Aborted;
  }
  QString error;
  // Serials are committed only for a real print that completed or stopped. A commit error is
  // reported, but the result still counts as completed.
  if (!request.preview && !design_.serials().commit(&error)) ui_.infoBox(error);
  // Example: a stopped print still takes the previewStopped text, and a completed preview leaves
  // the line empty.
  endLine_ =
      outcome.stopped ? texts.previewStopped : (request.preview ? QString() : texts.printCompleted);
  // Stopped previews are shown as well, with the envelopes made so far.
  if (request.preview) hooks_.showPreview(recorder->recording());
  return outcome.stopped ? EnvelopeJobEnd::Stopped : EnvelopeJobEnd::Completed;
}

}  // namespace envelopes
