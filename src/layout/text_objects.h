// The single-line text objects: TGBaseLabel (one line of text in one font,
// alignment, rotation by quarter turns, a shadow and a highlight copy, an
// optional background) and its kinds TGPLabel (fixed text), TGPDLabel (a
// field of the current record), TGCounterLabel, TGSymbolLabel,
// TGDateTimeLabel and TGPageNumberLabel.
//
// One layout computation serves screen and paper: painting draws its
// rectangles in surface pixels, printing converts the same numbers to
// inches.
#pragma once

#include <QFontMetrics>
#include <QPoint>
#include <functional>

#include "layout/graphic_control.h"

class QActionGroup;

namespace data {
struct PersistentField;
}

namespace layout {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class THighlightDirection { hdNone, hdright, hdLeft, hdUpRight, hdUpLeft, hdUp };
enum class TShadowDirection { sdNone, sdRight, sdLeft, sdDownRight, sdDownLeft, sdDown };
enum class TGDateFormat { dtfDateNone, dtfDateShort, dtfDateLong };
enum class TGTimeFormat { dtfTimeNone, dtfTimeShort, dtfTimeLong };

// A rectangle as the layout computes it: right and bottom are one past the
// last pixel, and "counting both edges" adds one more.
struct TextRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const TextRect&) const = default;
  TextRect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
};

// Alignment names as designs store them, in value order.
extern const char* const kAlignmentNames[3];

// The nested font properties of a text object: writes "Font.Color" ...
// "Font.Style"; reads one of them (false for a path that is no font path).
void writeFont(LayoutWriter& w, const LayoutFont& f);
bool readFont(const QByteArray& path, LayoutReader& r, LayoutFont* f);

// The font dialog on a design font; true with *f the choice (its pitch
// kept) on OK.
bool chooseLayoutFont(platform::Ui* ui, LayoutFont* f);

// The "Alignment" submenu (Left, Center, Right) with its checkable items;
// menuOpening checks the current one through checkAlignmentItems.
void addAlignmentMenu(QMenu* menu, QAction* (&items)[3], std::function<void(TAlignment)> set);
void checkAlignmentItems(QAction* const (&items)[3], TAlignment current);

// The field a data object shows: "DataFieldName" and "DataFieldDescript"
// (written unless empty), and the field found by its display label (the
// last match wins; null when the record source has none).
void writeDataField(LayoutWriter& w, const QString& name, const QString& descript);
bool readDataField(const QByteArray& path, LayoutReader& r, QString* name, QString* descript);
const data::PersistentField* fieldByLabel(const data::RecordCursor* cursor, const QString& label);

// Offsets of the shadow and highlight copies for a direction and depth.
QPoint shadowOffset(TShadowDirection d, int depth);
QPoint highlightOffset(THighlightDirection d, int depth);

// Registers a text class for reading by its name (a surface registers the
// kinds it may hold); false for a name that is no text class.
bool registerTextObjectClass(const QString& className);
// All of them.
void registerTextObjectClasses();
// Makes the symbol font known to the font system (once), so that the font
// dialog offers it; its pictures are drawn through symbol_fonts.h.
void ensureSymbolFont();

class TGBaseLabel : public TGGraphicControl {
 public:
  TGBaseLabel();

  TAlignment alignment() const { return alignment_; }
  void setAlignment(TAlignment a);
  int depthHighlight() const { return depthHighlight_; }
  void setDepthHighlight(int d);
  int depthShadow() const { return depthShadow_; }
  void setDepthShadow(int d);
  THighlightDirection directionHighlight() const { return directionHighlight_; }
  void setDirectionHighlight(THighlightDirection d);
  TShadowDirection directionShadow() const { return directionShadow_; }
  void setDirectionShadow(TShadowDirection d);
  TColor colorHighlight() const { return colorHighlight_; }
  void setColorHighlight(TColor c);
  TColor colorShadow() const { return colorShadow_; }
  void setColorShadow(TColor c);
  int angle() const { return angle_; }
  // 0, 90, 180 or 270; anything else is ignored. Turning forces left
  // alignment and swaps width and height when the new direction needs it.
  void setAngle(int degrees);
  const QString& caption() const { return caption_; }
  void setCaption(const QString& text);
  const LayoutFont& font() const { return font_; }
  void setFont(const LayoutFont& f);
  bool transparent() const { return transparent_; }
  void setTransparent(bool on);
  TColor backColor() const { return backColor_; }
  void setBackColor(TColor c);

  // The layout of the text, computed when needed.
  struct Layout {
    int lineHeight = 0;  // H
    int textWidth = 0;   // T: the caption and one space
    TextRect main, shadow, highlight;
    QPoint mainOrigin, shadowOrigin, highlightOrigin;
    QSize box;  // the object's size as the layout leaves it
  };
  // In the design's pixels; a single line is never much taller than its
  // text, so this may make the object smaller.
  const Layout& textLayout();
  // As the object is drawn at its scale, in its display rectangle; the
  // design's size stays as textLayout() leaves it.
  Layout displayLayout();
  void invalidateLayout() { layoutDirty_ = true; }

  // Grows (never shrinks) to hold the text; only unrotated.
  void fitToText();

  // Menu commands.
  virtual void chooseFont();
  void chooseBackgroundColor();
  void toggleTransparent();

  void menuOpening() override;
  void boundsChanged() override;
  void applyFont(const LayoutFont& f) override;
  void printObject(platform::PrintCanvas& canvas, double left, double top) override;
  void paint(QPainter& p) override;
  void writeProperties(LayoutWriter& w) const override;
  bool readProperty(const QByteArray& path, LayoutReader& r) override;

 protected:
  // The caption as it is drawn now (counters, dates and page numbers build
  // theirs at every paint and print).
  virtual void prepareCaption(bool printing) {}
  // Text classes whose caption is the user's own write it even when empty,
  // so an emptied caption does not come back as "Text".
  virtual bool writesEmptyCaption() const { return false; }
  void addMenuItems(QMenu* menu) override;
  void addRotationMenu(QMenu* menu);
  // Caption set without the change notification (derived captions).
  void setCaptionQuietly(const QString& text);
  // The font and text as drawn: a symbol font's codes become their pictures
  // (symbol_fonts.h). The font at the object's scale, and at the design's
  // own size (which the design's layout and sizes are measured in).
  QFont screenFont() const { return fontAt(scale()); }
  QFont designFont() const { return fontAt(1.0); }
  QString shownCaption() const;
  void propertyChanged();

 private:
  Layout computeLayout(const QFont& font, int width, int height) const;
  QFont fontAt(double scale) const;

  TAlignment alignment_ = TAlignment::taLeftJustify;
  int depthHighlight_ = 0;
  int depthShadow_ = 0;
  THighlightDirection directionHighlight_ = THighlightDirection::hdUpLeft;
  TShadowDirection directionShadow_ = TShadowDirection::sdDownRight;
  TColor colorHighlight_ = clAqua;
  TColor colorShadow_ = clGray;
  int angle_ = 0;
  QString caption_ = QStringLiteral("Text");
  LayoutFont font_;
  bool transparent_ = true;
  TColor backColor_ = clWhite;

  bool layoutDirty_ = true;
  Layout layout_;
  QAction* alignItems_[3] = {nullptr, nullptr, nullptr};
  QAction* transparentItem_ = nullptr;
  QAction* backgroundItem_ = nullptr;
};

class TGPLabel : public TGBaseLabel {
 public:
  QString className() const override { return QStringLiteral("TGPLabel"); }
  void chooseFont() override;
  // The "Text" dialog (run by whoever shows the design).
  bool editText() { return requestEdit(ObjectEdit::Text); }

 protected:
  bool writesEmptyCaption() const override { return true; }
  void addMenuItems(QMenu* menu) override;
};

class TGPDLabel : public TGBaseLabel {
 public:
  QString className() const override { return QStringLiteral("TGPDLabel"); }
  const QString& dataFieldName() const { return dataFieldName_; }
  void setDataFieldName(const QString& s) { dataFieldName_ = s; }
  const QString& dataFieldDescript() const { return dataFieldDescript_; }
  void setDataFieldDescript(const QString& s) { dataFieldDescript_ = s; }
  int lengthOfText() const { return lengthOfText_; }
  void setLengthOfText(int n) { lengthOfText_ = n; }

  // The display labels the "Select Field" dialog offers: character fields
  // of the record source that are visible, in field order.
  QStringList selectableFields() const;
  // Takes the field with this display label; false when there is none.
  bool selectField(const QString& displayLabel);
  // The "Select Field" dialog; true on Ok.
  bool chooseField() { return requestEdit(ObjectEdit::Field); }

  void refreshData() override;
  void clearDataForSave() override;
  void writeProperties(LayoutWriter& w) const override;
  bool readProperty(const QByteArray& path, LayoutReader& r) override;

 protected:
  void addMenuItems(QMenu* menu) override;

 private:
  QString dataFieldName_;
  QString dataFieldDescript_;
  int lengthOfText_ = 0;
};

class TGCounterLabel : public TGBaseLabel {
 public:
  TGCounterLabel();
  QString className() const override { return QStringLiteral("TGCounterLabel"); }
  const QString& textBefore() const { return textBefore_; }
  void setTextBefore(const QString& s) { textBefore_ = s; }
  const QString& textAfter() const { return textAfter_; }
  void setTextAfter(const QString& s) { textAfter_ = s; }
  int startingNumber() const { return startingNumber_; }
  // A different value resets the counter.
  void setStartingNumber(int n);
  int repeatEach() const { return repeatEach_; }
  void setRepeatEach(int n) { repeatEach_ = n; }
  int leadingZeros() const { return leadingZeros_; }
  void setLeadingZeros(int n) { leadingZeros_ = n; }
  int currentValue() const { return current_; }

  // TextBefore + number + TextAfter.
  QString counterText() const;
  // The "Counter" dialog's result.
  void applySettings(int start, int repeat, const QString& before, const QString& after, int zeros);
  bool editSettings() { return requestEdit(ObjectEdit::CounterSettings); }

  void advanceCounter() override;
  void resetCounter() override;
  void writeProperties(LayoutWriter& w) const override;
  bool readProperty(const QByteArray& path, LayoutReader& r) override;

 protected:
  void prepareCaption(bool printing) override;
  void addMenuItems(QMenu* menu) override;

 private:
  QString textBefore_;
  QString textAfter_;
  int startingNumber_ = 1;
  int repeatEach_ = 1;
  int leadingZeros_ = 0;
  int current_ = 1;
  int count_ = 0;
};

class TGSymbolLabel : public TGBaseLabel {
 public:
  TGSymbolLabel();
  QString className() const override { return QStringLiteral("TGSymbolLabel"); }
  // Sizes the object to 1.1 times its character.
  void fitSymbol();
  // The "Symbol Selector" dialog; true on Ok.
  bool chooseSymbol() { return requestEdit(ObjectEdit::Symbol); }
  void boundsChanged() override;
  // The surface's Font command leaves a symbol's font alone.
  void applyFont(const LayoutFont&) override {}

 protected:
  bool writesEmptyCaption() const override { return true; }
  void addMenuItems(QMenu* menu) override;

 private:
  bool fitting_ = false;
};

class TGDateTimeLabel : public TGBaseLabel {
 public:
  QString className() const override { return QStringLiteral("TGDateTimeLabel"); }
  TGDateFormat dateFormat() const { return dateFormat_; }
  void setDateFormat(TGDateFormat f);
  TGTimeFormat timeFormat() const { return timeFormat_; }
  void setTimeFormat(TGTimeFormat f);
  // The caption for the current date and time.
  QString dateTimeText() const;

  void writeProperties(LayoutWriter& w) const override;
  bool readProperty(const QByteArray& path, LayoutReader& r) override;
  void menuOpening() override;

 protected:
  void prepareCaption(bool printing) override;
  void addMenuItems(QMenu* menu) override;

 private:
  TGDateFormat dateFormat_ = TGDateFormat::dtfDateShort;
  TGTimeFormat timeFormat_ = TGTimeFormat::dtfTimeNone;
  QAction* dateItems_[3] = {nullptr, nullptr, nullptr};
  QAction* timeItems_[3] = {nullptr, nullptr, nullptr};
};

class TGPageNumberLabel : public TGBaseLabel {
 public:
  QString className() const override { return QStringLiteral("TGPageNumberLabel"); }
  void printObject(platform::PrintCanvas& canvas, double left, double top) override;

 protected:
  void prepareCaption(bool printing) override;

 private:
  int page_ = 0;
};

}  // namespace layout
