// The multi-line objects: TGMultiLineBaseLabel (a block of lines in one
// font, aligned, optionally word-wrapped at the object's width),
// TGMultiLineLabel (typed lines), TGDMultiLineLabel (the lines of a memo
// field of the current record) and TGDMultiLineAddressLabel (the mailing
// address of the current record, AddressBlock's lines).
//
// Painting works in surface pixels; printing puts each line in its own band
// of the object's device rectangle, so that a line that does not fit is cut
// at the rectangle's bottom and nothing spills onto the next label.
#pragma once

#include <QFont>
#include <QStringList>

#include "layout/address_block.h"
#include "layout/graphic_control.h"
#include "layout/text_objects.h"

namespace layout {

// A memo's text as lines: CR LF, CR or LF end a line.
QStringList paragraphsOf(QString text);
// The lines a word-wrapping multi-line edit box editorWidth pixels wide
// shows for these lines in this font (Qt's text layout, as the editor
// widget lays out its text).
QStringList wrapLikeEditor(const QStringList& lines, const QFont& font, int editorWidth);
// The width the editor's lines may take: its width less the frame and the
// document margin on both sides.
int editorTextWidth(int editorWidth);

// Registers a multi-line class for reading by its name; false for a name
// that is no multi-line class.
bool registerMultiLineObjectClass(const QString& className);

class TGMultiLineBaseLabel : public TGGraphicControl {
 public:
  TGMultiLineBaseLabel();

  const QStringList& items() const { return items_; }
  void setItems(const QStringList& lines);
  bool autoSize() const { return autoSize_; }
  void setAutoSize(bool on) { autoSize_ = on; }
  TAlignment alignment() const { return alignment_; }
  void setAlignment(TAlignment a);
  const LayoutFont& font() const { return font_; }
  void setFont(const LayoutFont& f);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool on);
  const QStringList& wrappedLines() const { return wrapped_; }
  bool isMemo() const { return memo_; }

  // The lines in use: the wrapped ones with word wrap on, else Items.
  const QStringList& lines() const { return wordWrap_ ? wrapped_ : items_; }
  // The lines the surface shows: with placeholders for a block that is
  // empty or holds one blank line.
  QStringList screenLines() const;
  // The height of one line in the design's pixels (of "XXX" in the font).
  int screenLineHeight() const;

  // Breaks Items at the object's width into WrappedLines.
  virtual void wrapLines();
  // Height to the lines, width grown to the widest.
  void fitToText();
  // The "Font" command.
  void chooseFont();
  // Data objects read their lines again; the others keep theirs.
  void refreshAndWrap();

  void loaded() override;
  void boundsChanged() override;
  void menuOpening() override;
  void applyFont(const LayoutFont& f) override;
  void printObject(platform::PrintCanvas& canvas, double left, double top) override;
  void paint(QPainter& p) override;
  void writeProperties(LayoutWriter& w) const override;
  bool readProperty(const QByteArray& path, LayoutReader& r) override;

 protected:
  void addMenuItems(QMenu* menu) override;
  // Adds "Word Wrap" (checked when on).
  void addWordWrapItem(QMenu* menu);
  // Lines set by the object itself (data read from the record).
  void setItemsQuietly(const QStringList& lines) { items_ = lines; }
  void setWrappedQuietly(const QStringList& lines) { wrapped_ = lines; }
  void setMemo(bool on) { memo_ = on; }
  // The font as drawn at the object's scale, and at the design's own size
  // (lines wrap and the object fits its text at that one).
  QFont screenFont() const { return font_.toQFont(scale()); }
  QFont designFont() const { return font_.toQFont(); }

 private:
  QStringList items_;
  bool autoSize_ = false;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  LayoutFont font_;
  bool wordWrap_ = false;
  QStringList wrapped_;
  bool memo_ = false;
  QAction* alignItems_[3] = {nullptr, nullptr, nullptr};
  QAction* wordWrapItem_ = nullptr;
};

class TGMultiLineLabel : public TGMultiLineBaseLabel {
 public:
  QString className() const override { return QStringLiteral("TGMultiLineLabel"); }
  // The "Multi-line Text Editor"; true on Ok.
  bool editText() { return requestEdit(ObjectEdit::MultiLineText); }
  void loaded() override;

 protected:
  void addMenuItems(QMenu* menu) override;
};

class TGDMultiLineLabel : public TGMultiLineBaseLabel {
 public:
  TGDMultiLineLabel();
  QString className() const override { return QStringLiteral("TGDMultiLineLabel"); }
  const QString& dataFieldName() const { return dataFieldName_; }
  void setDataFieldName(const QString& s) { dataFieldName_ = s; }
  const QString& dataFieldDescript() const { return dataFieldDescript_; }
  void setDataFieldDescript(const QString& s) { dataFieldDescript_ = s; }

  // The display labels of the record source's memo fields, in field order.
  QStringList selectableFields() const;
  // The "Select Field" dialog over the memo fields; true on Ok.
  bool chooseField() { return requestEdit(ObjectEdit::MemoField); }
  // Takes the memo field with this display label; false when there is none.
  bool selectField(const QString& displayLabel);

  // The memo is broken while it is read, so wrapping reads it again.
  void wrapLines() override;
  void loaded() override;
  void refreshData() override;
  void clearDataForSave() override;
  void writeProperties(LayoutWriter& w) const override;
  bool readProperty(const QByteArray& path, LayoutReader& r) override;

 protected:
  void addMenuItems(QMenu* menu) override;

 private:
  QString dataFieldName_;
  QString dataFieldDescript_;
};

class TGDMultiLineAddressLabel : public TGMultiLineBaseLabel {
 public:
  QString className() const override { return QStringLiteral("TGDMultiLineAddressLabel"); }
  const AddressBlockOptions& options() const { return options_; }
  void setOptions(const AddressBlockOptions& o);
  // The "Address Label Layout" dialog; true on Ok.
  bool editLayout() { return requestEdit(ObjectEdit::AddressLayout); }

  void loaded() override;
  void refreshData() override;
  void clearDataForSave() override;
  void writeProperties(LayoutWriter& w) const override;
  bool readProperty(const QByteArray& path, LayoutReader& r) override;

 protected:
  void addMenuItems(QMenu* menu) override;

 private:
  AddressBlockOptions options_;
};

}  // namespace layout
