// The object dialogs of the design screens: every control tells a
// first-time user what it does, and each dialog has its help page.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFont>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "layout/image_dialog.h"
#include "layout/layout_test_host.h"
#include "layout/multiline_dialogs.h"
#include "layout/text_dialogs.h"
#include "layout/text_objects.h"
#include "platform/recording_help.h"
#include "support/whats_this.h"

namespace layout {
namespace {

// Each row of the table below is built, checked and destroyed before the next, so each check sees
// one dialog at a time.
TEST(LayoutWhatsThis, EveryObjectDialogDescribesEveryControlAndOpensItsHelp) {
  // This is set once before the loop, so every dialog below is built under the same 96 pixels per
  // inch.
  setScreenPixelsPerInch(96);
  TestHost host;
  platform::RecordingHelp help;
  TGPLabel label;
  TGCounterLabel counter;
  TGSymbolLabel symbol;
  // The factories capture these objects by reference, so they must stay alive in this scope until
  // the loop ends.
  host.adopt(label);
  host.adopt(counter);
  host.adopt(symbol);
  QTemporaryDir folder;
  // Each row holds a factory rather than a ready dialog, so a dialog is built only when its turn
  // comes in the loop.
  struct Window {
    const char* name;
    int context;
    std::function<std::unique_ptr<QDialog>()> make;
  };
  const Window windows[] = {
      {"Text", kHelpText, [&] { return std::make_unique<TTextDialog>("Sale", &help); }},
      {"Text 3D Effects", kHelp3DEffects,
       [&] { return std::make_unique<TText3DEffectsDialog>(label, host.ui(), &help); }},
      {"Select Field", kHelpSelectField,
       [&] {
         return std::make_unique<TSelectFieldDialog>(QStringList{"LNAME", "CITY"}, "CITY", &help);
       }},
      {"Counter", kHelpCounter, [&] { return std::make_unique<TCounterDialog>(counter, &help); }},
      {"Symbol Selector", kHelpSymbolSelector,
       [&] { return std::make_unique<TSymbolSelector>(symbol, host.ui(), &help); }},
      {"Address Label Layout", kHelpAddressLabelLayout,
       [&] { return std::make_unique<TAddressLabelLayoutDialog>(AddressBlockOptions{}, &help); }},
      {"Multi-line Text Editor", kHelpMultiLineTextEditor,
       [&] {
         return std::make_unique<TMultiLineTextEditorDialog>(QStringList{"One", "Two"}, QFont(),
                                                             &help);
       }},
      {"Load Image File", kHelpLoadImage,
       [&] { return std::make_unique<TLoadImageDialog>(LoadImageChoice{}, folder.path(), &help); }},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    // d owns the dialog and destroys it at the end of each pass.
    std::unique_ptr<QDialog> d = w.make();
    testsupport::expectEveryControlDescribed(*d);
    // Help and F1 open the dialog's own page.
    help.calls.clear();
    // help.calls was cleared just before, so only this dialog's requests are compared.
    testsupport::askForHelp(*d);
    // The recorder logs a request as "context" and its number. Two equal entries mean both ways of
    // asking reached this page and nothing else was asked.
    const QString page = QString("context %1").arg(w.context);
    EXPECT_EQ(help.calls, QStringList({page, page}));
  }
}

}  // namespace
}  // namespace layout
