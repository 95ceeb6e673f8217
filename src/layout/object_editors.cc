/*
 * Turns an ObjectEdit request into the matching dialog for one kind of design object and applies
 * the user's choice to it. runObjectEditor searches a table built on first use; each entry
 * downcasts the generic object to its own kind before running its dialog. An edit with no entry,
 * or an object of another kind, returns false and changes nothing. Text edits are checked with
 * LayoutWriter before they are stored, so text that cannot be encoded leaves the object as it was.
 */
#include "layout/object_editors.h"

#include <functional>

#include "layout/barcode_2d_dialog.h"
#include "layout/image_dialog.h"
#include "layout/image_object.h"
#include "layout/imb_dialog.h"
#include "layout/layout_stream.h"
#include "layout/multiline_dialogs.h"
#include "layout/multiline_objects.h"
#include "layout/text_dialogs.h"
#include "layout/text_objects.h"
#include "platform/ui.h"

namespace layout {
namespace {

// Designs hold Windows-1252 text: a character outside it would be lost when
// the design is saved, so the text is refused as a whole.
bool storable(const QString& text, platform::Ui& ui) {
  // The encoded bytes are thrown away; only whether encode succeeds matters here.
  LayoutWriter check;
  QByteArray ignored;
  if (check.encode(text, &ignored)) return true;
  ui.infoBox(check.error());
  return false;
}

bool editText(TGPLabel& label, platform::Ui* ui, platform::Help* help) {
  // Without a Ui no dialog can run, so the label is left untouched.
  if (!ui) return false;
  QString text = label.caption();
  // Short-circuit order: the storable check runs only after Ok, and either failure leaves the
  // caption as it was.
  if (!runTextDialog(&text, ui, help) || !storable(text, *ui)) return false;
  label.setCaption(text);
  // Runs after setCaption so the object's size follows the new caption.
  label.fitToText();
  return true;
}

bool chooseField(TGPDLabel& label, platform::Ui* ui, platform::Help* help) {
  if (!ui) return false;
  QString chosen = label.dataFieldDescript();
  if (!runSelectFieldDialog(label.selectableFields(), &chosen, ui, help)) return false;
  // The label may refuse the chosen name; the result is then false even though the user pressed
  // Ok, and there is no refresh.
  if (!label.selectField(chosen)) return false;
  label.refreshData();
  return true;
}

bool editLines(TGMultiLineLabel& text, platform::Ui* ui, platform::Help* help) {
  if (!ui) return false;
  QStringList lines = text.items();
  if (!runMultiLineTextEditor(&lines, text.font().toQFont(), ui, help)) return false;
  // The lines are joined only for the check, so ["a", "b"] is tested as "a\nb"; the object keeps
  // them as separate lines.
  if (!storable(lines.join(QLatin1Char('\n')), *ui)) return false;
  text.setItems(lines);
  return true;
}

bool chooseMemoField(TGDMultiLineLabel& memo, platform::Ui* ui, platform::Help* help) {
  if (!ui) return false;
  QString chosen = memo.dataFieldDescript();
  if (!runSelectFieldDialog(memo.selectableFields(), &chosen, ui, help)) return false;
  return memo.selectField(chosen);
}

bool editAddressLayout(TGDMultiLineAddressLabel& block, platform::Ui* ui, platform::Help* help) {
  // The dialog edits a copy, so Cancel leaves the block's options untouched.
  AddressBlockOptions o = block.options();
  if (!runAddressLabelLayoutDialog(&o, ui, help)) return false;
  block.setOptions(o);
  // Runs after setOptions so the block is re-laid out with the new options.
  block.refreshAndWrap();
  return true;
}

bool loadImage(TGImage& image, platform::Ui* ui, platform::Help* help) {
  // Starts with an empty path and the image's current stretch and autoSize; a path still empty
  // after Ok counts as no choice.
  LoadImageChoice choice{QString(), image.stretch(), image.autoSize()};
  if (!runLoadImageDialog(&choice, ui, help) || choice.path.isEmpty()) return false;
  // A file that fails to load leaves the picture the object had: losing it
  // to a damaged file would be a change the user never asked for.
  if (image.loadPicture(choice.path, choice.stretch, choice.autoSize)) return true;
  // With no Ui, the failure is silent.
  if (ui) ui->infoBox(QString::fromLatin1(kErrorLoadingFile));
  return false;
}

// One edit of one kind of object.
using EditorRun =
    std::function<bool(TGGraphicControl&, platform::Ui*, platform::Help*, data::Settings*)>;

// Adapts a three-argument editor to EditorRun and ignores the settings; if the object is not a T,
// the dialog never runs and the result is false.
template <typename T>
EditorRun on(bool (*run)(T&, platform::Ui*, platform::Help*)) {
  return [run](TGGraphicControl& o, platform::Ui* ui, platform::Help* help, data::Settings*) {
    T* object = dynamic_cast<T*>(&o);
    return object && run(*object, ui, help);
  };
}

// The same for a dialog that keeps a choice in the settings file.
template <typename T>
EditorRun on(bool (*run)(T&, platform::Ui*, platform::Help*, data::Settings*)) {
  // Same as the three-argument form, but passes the settings through to the dialog.
  return
      [run](TGGraphicControl& o, platform::Ui* ui, platform::Help* help, data::Settings* settings) {
        T* object = dynamic_cast<T*>(&o);
        return object && run(*object, ui, help, settings);
      };
}

// One table row: the edit it answers and the wrapped dialog that performs it.
struct Editor {
  ObjectEdit edit;
  EditorRun run;
};

const std::vector<Editor>& editors() {
  // Function-local static: the table is built once, on the first call.
  static const std::vector<Editor> table = {
      {ObjectEdit::Text, on<TGPLabel>(editText)},
      {ObjectEdit::Effects3D, on<TGBaseLabel>(runText3DEffectsDialog)},
      {ObjectEdit::Field, on<TGPDLabel>(chooseField)},
      {ObjectEdit::CounterSettings, on<TGCounterLabel>(runCounterDialog)},
      {ObjectEdit::Symbol, on<TGSymbolLabel>(runSymbolSelector)},
      {ObjectEdit::MultiLineText, on<TGMultiLineLabel>(editLines)},
      {ObjectEdit::MemoField, on<TGDMultiLineLabel>(chooseMemoField)},
      {ObjectEdit::AddressLayout, on<TGDMultiLineAddressLabel>(editAddressLayout)},
      {ObjectEdit::Picture, on<TGImage>(loadImage)},
      {ObjectEdit::ImbSettings, on<TGIMBarCode>(runImbSettingsDialog)},
      {ObjectEdit::BarcodeSettings, on<TGBarCode2D>(runBarcodeDialog)},
  };
  return table;
}

}  // namespace

bool runObjectEditor(TGGraphicControl& object, ObjectEdit edit, platform::Ui* ui,
                     platform::Help* help, data::Settings* settings) {
  // Linear search; the first row with this edit decides the result.
  for (const Editor& e : editors()) {
    if (e.edit == edit) return e.run(object, ui, help, settings);
  }
  // No row for this edit: nothing happens.
  return false;
}

}  // namespace layout
