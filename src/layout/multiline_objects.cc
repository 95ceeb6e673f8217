/*
 * Implements a block of text lines kept in items_ and, with word wrap on, a second list wrapped_
 * broken by Qt's text layout at the object's width in the design font; lines() picks one of the
 * two, and painting, printing and fitting all work from it. Typed labels keep the lines they are
 * given, while the memo and address objects rebuild both lists from the current record in
 * refreshData through the quiet setters, which do not call changed(). The base class paints at the
 * display scale with placeholders for an empty block, prints each line in its own device band, and
 * reads and writes the shared properties; the subclasses add their data field or address options.
 * Wrapping is suppressed while loading and redone once in loaded().
 */
#include "layout/multiline_objects.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "data/text_helpers.h"
#include "layout/layout_stream.h"
#include "platform/print_canvas.h"
#include "platform/ui.h"
#include "xbase/table.h"

namespace layout {
namespace {

// Indexed by TZipFormatOptions value, in the same order as the dialog's placement buttons.
const char* const kZipOptionNames[] = {"zoAfterState", "zoBeforeCity", "zoAfterCountry",
                                       "zoBeforeCountry"};

}  // namespace

QStringList paragraphsOf(QString text) {
  // CR LF must become LF before lone CRs are replaced; the other order would turn each CR LF into
  // two breaks and add a blank line. Example: "a\r\nb\r" becomes "a\nb\n" and then ["a", "b"].
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (text.isEmpty()) return {};
  QStringList lines = text.split(QLatin1Char('\n'));
  // A final line break ends the last line rather than starting another.
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// --- Word wrapping -----------------------------------------------------------

int editorTextWidth(int editorWidth) {
  // The edit box itself knows its frame and margin under the running style.
  int frame = 2;
  double margin = 4;
  // Widgets can only be built under a QApplication, so without one the fallback frame of 2 and
  // margin of 4 stand: an editor 190 wide then leaves 190 - 4 - 8 = 178.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QPlainTextEdit probe;
    frame = probe.frameWidth();
    margin = probe.document()->documentMargin();
  }
  return editorWidth - 2 * frame - static_cast<int>(std::lround(2 * margin));
}

QStringList wrapLikeEditor(const QStringList& lines, const QFont& font, int editorWidth) {
  // The width is kept positive for objects narrower than the frame and margins.
  const int width = std::max(1, editorTextWidth(editorWidth));
  QTextOption option;
  // Breaks fall at word boundaries, and inside a word only when that word alone is wider than the
  // width.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  QStringList out;
  for (const QString& line : lines) {
    // A blank paragraph stays one blank line.
    if (line.isEmpty()) {
      out << QString();
      continue;
    }
    QTextLayout layout(line, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
      l.setLineWidth(width);
      // Each line is cut from the paragraph by the layout line's start and length, so the pieces
      // keep the paragraph's own characters.
      out << line.mid(l.textStart(), l.textLength());
    }
    layout.endLayout();
  }
  return out;
}

bool registerMultiLineObjectClass(const QString& className) {
  // The table is built once; the name must match exactly, case included, and only these three
  // names are registered.
  static const std::pair<const char*, ObjectFactory> kinds[] = {
      {"TGMultiLineLabel", [] { return std::make_unique<TGMultiLineLabel>(); }},
      {"TGDMultiLineLabel", [] { return std::make_unique<TGDMultiLineLabel>(); }},
      {"TGDMultiLineAddressLabel", [] { return std::make_unique<TGDMultiLineAddressLabel>(); }},
  };
  for (const auto& [name, factory] : kinds) {
    if (className == QLatin1String(name)) {
      registerLayoutClass(className, factory);
      return true;
    }
  }
  return false;
}

// --- TGMultiLineBaseLabel ----------------------------------------------------

TGMultiLineBaseLabel::TGMultiLineBaseLabel() {
  // Loading is on while the default bounds are set, so boundsChanged does not wrap lines during
  // construction.
  setLoading(true);
  setBounds(0, 0, 190, 33);
  setLoading(false);
}

void TGMultiLineBaseLabel::setItems(const QStringList& lines) {
  // An equal list returns before changed(), so setting the same lines does not mark the design
  // changed; wrapped_ is rebuilt before changed() is called.
  if (lines == items_) return;
  items_ = lines;
  if (wordWrap_) wrapLines();
  changed();
}

void TGMultiLineBaseLabel::setAlignment(TAlignment a) {
  if (a == alignment_) return;
  alignment_ = a;
  changed();
}

void TGMultiLineBaseLabel::setFont(const LayoutFont& f) {
  if (f == font_) return;
  font_ = f;
  if (wordWrap_) wrapLines();
  changed();
}

void TGMultiLineBaseLabel::setWordWrap(bool on) {
  if (on == wordWrap_) return;
  wordWrap_ = on;
  // Switching off only stops using the wrapped lines.
  if (on) wrapLines();
  changed();
}

void TGMultiLineBaseLabel::wrapLines() {
  // Wrapping uses width() and designFont(), so the breaks do not depend on the zoom the object is
  // shown at.
  wrapped_ = wrapLikeEditor(items_, designFont(), width());
}

void TGMultiLineBaseLabel::refreshAndWrap() {
  // Data objects replace items_ in refreshData, so wrapping must come after it.
  refreshData();
  if (wordWrap_) wrapLines();
}

QStringList TGMultiLineBaseLabel::screenLines() const {
  // Example: [] shows as ["<blank>"], and ["  "] as ["  ", "<blank>"], the placeholder on a line
  // of its own; memo objects show "<blank memo>". The placeholder is never put in items_, so it is
  // neither printed nor written.
  const QString placeholder = memo_ ? QStringLiteral("<blank memo>") : QStringLiteral("<blank>");
  QStringList shown = lines();
  if (shown.isEmpty()) {
    shown << placeholder;
  } else if (shown.size() == 1 && data::trimBoth(shown[0]).isEmpty()) {
    shown << placeholder;
  }
  return shown;
}

int TGMultiLineBaseLabel::screenLineHeight() const {
  // A text's height is the font's cell height whatever the characters.
  return std::max(1, QFontMetrics(designFont()).height());
}

void TGMultiLineBaseLabel::fitToText() {
  const QFontMetrics fm(designFont());
  // The lines as the surface shows them: an empty block still shows its
  // placeholder, and must not shrink to nothing.
  const QStringList shown = screenLines();
  int widest = 0;
  for (const QString& line : shown) widest = std::max(widest, fm.horizontalAdvance(line));
  // The width only grows, never below the current one; the height is the shown line count times
  // the line height, so three lines of 16 pixels give 48.
  setBounds(left(), top(), std::max(width(), widest),
            static_cast<int>(shown.size()) * screenLineHeight());
}

void TGMultiLineBaseLabel::loaded() {
  // Lines wrap at the design's own size, whatever zoom they are shown at.
  if (wordWrap_) wrapLines();
}

void TGMultiLineBaseLabel::boundsChanged() {
  // Only a new width breaks the lines differently (a memo is read again).
  if (!isLoading() && wordWrap_ && width() != lastBounds().width()) wrapLines();
  TGGraphicControl::boundsChanged();
}

void TGMultiLineBaseLabel::chooseFont() {
  LayoutFont chosen = font_;
  // Off a surface host() is null and the command does nothing; applyFont runs only when the font
  // dialog returns true.
  if (host() && chooseLayoutFont(host()->ui(), &chosen)) applyFont(chosen);
}

void TGMultiLineBaseLabel::applyFont(const LayoutFont& f) {
  // Unlike setFont, data is read again and the object repainted even when the font is unchanged;
  // changed() is called only for a real change.
  if (f != font_) {
    font_ = f;
    changed();
  }
  refreshAndWrap();
  repaint();
}

void TGMultiLineBaseLabel::addMenuItems(QMenu* m) {
  m->addSeparator();
  m->addAction(QStringLiteral("Font"), [this] { chooseFont(); });
  // The three alignment actions are kept in alignItems_, so menuOpening can tick the current one.
  addAlignmentMenu(m, alignItems_, [this](TAlignment a) {
    setAlignment(a);
    repaint();
  });
}

void TGMultiLineBaseLabel::addWordWrapItem(QMenu* m) {
  // The address label never adds this item, so wordWrapItem_ stays null for it, which menuOpening
  // checks.
  wordWrapItem_ = m->addAction(QStringLiteral("Word Wrap"), [this] {
    setWordWrap(!wordWrap_);
    repaint();
  });
  wordWrapItem_->setCheckable(true);
}

void TGMultiLineBaseLabel::menuOpening() {
  TGGraphicControl::menuOpening();
  checkAlignmentItems(alignItems_, alignment_);
  if (wordWrapItem_) wordWrapItem_->setChecked(wordWrap_);
}

void TGMultiLineBaseLabel::paint(QPainter& p) {
  // The design's lines, drawn at the scale they are shown at.
  const QStringList shown = screenLines();
  const QFont f = screenFont();
  const QFontMetrics fm(f);
  const int h = std::max(1, fm.height());
  const QRect r = displayRect();
  const int width = r.width();
  p.save();
  p.translate(r.left(), r.top());
  // Coordinates are now relative to the display rectangle, and lines below its bottom are clipped
  // away.
  p.setClipRect(QRect(0, 0, r.width(), r.height()));
  p.setFont(f);
  p.setPen(toQColor(font_.color));
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < shown.size(); ++i) {
    const int w = fm.horizontalAdvance(shown[i]);
    int x = 0;
    if (alignment_ == TAlignment::taRightJustify) x = width - (w + 1);
    if (alignment_ == TAlignment::taCenter) x = width / 2 - w / 2 + 1;
    // Line i's top is i times the line height, and drawText takes the baseline, hence the ascent.
    p.drawText(QPointF(x, i * h + fm.ascent()), shown[i]);
  }
  p.restore();
}

void TGMultiLineBaseLabel::printObject(platform::PrintCanvas& canvas, double left, double top) {
  const QStringList& printed = lines();
  // Placeholders are not printed: an empty block prints nothing.
  if (printed.isEmpty()) return;
  const int dpiX = std::max(1, canvas.deviceDpiX());
  const int dpiY = std::max(1, canvas.deviceDpiY());
  // Printer pixels per screen pixel, the nudge the right and centre
  // alignments keep from the edge as the screen's one pixel does; of the
  // design's own resolution, so that the zoom it is shown at changes nothing
  // on paper.
  const int k = dpiX / std::max(1, screenPixelsPerInch());
  canvas.setLineHeightMethod(platform::LineHeightMethod::Font);
  canvas.setTextFont(font_.name, font_.size);
  canvas.setTextBold(font_.bold);
  canvas.setTextColor(toQColor(font_.color));
  canvas.setTextItalic(font_.italic);
  canvas.setTextAngle(0);
  // The canvas gives the line height in inches; at 0.2 in and 600 dpi each band is 120 device
  // pixels.
  const int h = static_cast<int>(std::lround(canvas.currentLineHeight() * dpiY));
  canvas.setFillBrush(Qt::white, platform::BrushStyle::Clear);
  const double x0 = left + toInches(this->left());
  const QRect r =
      canvas.toDeviceRect(x0, top + toInches(this->top()), left + toInches(this->left() + width()),
                          top + toInches(this->top() + height()));
  const int bottom = r.top() + r.height();
  int y = r.top();
  for (const QString& line : printed) {
    // Lines stop at the rectangle's bottom, and the last band is shortened to it, so a line that
    // does not fit is cut there.
    if (y >= bottom || h <= 0) break;
    const int bandEnd = std::min(y + h, bottom);
    const int w = static_cast<int>(std::lround(canvas.measureTextWidth(line) * dpiX));
    int x = 0;
    // x is relative to the rectangle: with r.width() 1200, w 400 and k 6, right gives 794 and
    // centre 406; it is turned back into inches from x0.
    if (alignment_ == TAlignment::taRightJustify) x = r.width() - w - k;
    if (alignment_ == TAlignment::taCenter) x = r.width() / 2 + k - w / 2;
    // Device rectangles count from the sheet's corner, so the band's top
    // is already the line's position on the sheet.
    canvas.drawTextInRect(
        QRect(r.left(), y, r.width(), bandEnd - y), x0 + static_cast<double>(x) / dpiX,
        platform::PrintCanvas::deviceOffsetTop() + static_cast<double>(y) / dpiY, line);
    y = bandEnd;
  }
}

void TGMultiLineBaseLabel::writeProperties(LayoutWriter& w) const {
  TGGraphicControl::writeProperties(w);
  // Items are written only when there are some, AutoSize always, Alignment only when not left and
  // WordWrap only when on; reading leaves the member defaults for anything absent. wrapped_ is
  // never written, since loaded() rebuilds it.
  if (!items_.isEmpty()) {
    w.writeProperty("Items.Strings");
    w.writeTag(ValueTag::List);
    for (const QString& line : items_) w.writeString(line);
    w.writeTag(ValueTag::End);
  }
  w.writeProperty("AutoSize");
  w.writeBoolean(autoSize_);
  if (alignment_ != TAlignment::taLeftJustify)
    writeEnum(w, "Alignment", alignment_, kAlignmentNames);
  writeFont(w, font_);
  if (wordWrap_) {
    w.writeProperty("WordWrap");
    w.writeBoolean(true);
  }
}

bool TGMultiLineBaseLabel::readProperty(const QByteArray& path, LayoutReader& r) {
  // Every path this class knows returns true, except a Font path, whose result comes from
  // readFont; other paths go to the base class.
  if (path == "Items.Strings") {
    items_ = r.readStringList();
  } else if (path == "AutoSize") {
    autoSize_ = r.readBoolean();
  } else if (path == "Alignment") {
    alignment_ = readEnum(r, kAlignmentNames, alignment_);
  } else if (path.startsWith("Font.")) {
    return readFont(path, r, &font_);
  } else if (path == "WordWrap") {
    wordWrap_ = r.readBoolean();
  } else {
    return TGGraphicControl::readProperty(path, r);
  }
  return true;
}

// --- TGMultiLineLabel --------------------------------------------------------

void TGMultiLineLabel::loaded() {
  // Typed lines get the plain placeholder; the flag is set before the base class wraps.
  setMemo(false);
  TGMultiLineBaseLabel::loaded();
}

void TGMultiLineLabel::addMenuItems(QMenu* m) {
  TGMultiLineBaseLabel::addMenuItems(m);
  m->addSeparator();
  m->addAction(QStringLiteral("Text"), [this] { editText(); });
  addWordWrapItem(m);
}

// --- TGDMultiLineLabel -------------------------------------------------------

TGDMultiLineLabel::TGDMultiLineLabel() {
  // The memo placeholder is set both on construction and on load.
  setMemo(true);
}

void TGDMultiLineLabel::loaded() {
  setMemo(true);
  TGMultiLineBaseLabel::loaded();
}

void TGDMultiLineLabel::wrapLines() {
  // Off a surface there is no record to read; the lines stay as they are.
  if (host()) refreshData();
}

void TGDMultiLineLabel::addMenuItems(QMenu* m) {
  TGMultiLineBaseLabel::addMenuItems(m);
  m->addSeparator();
  m->addAction(QStringLiteral("Memo Field"), [this] { chooseField(); });
  addWordWrapItem(m);
}

QStringList TGDMultiLineLabel::selectableFields() const {
  QStringList labels;
  // Only memo fields are offered; the list is empty off a surface or without a data set.
  const data::RecordCursor* cursor = host() ? host()->dataSet() : nullptr;
  if (!cursor) return labels;
  for (const data::PersistentField& f : cursor->fields()) {
    if (f.kind == data::FieldKind::kMemo) labels << f.label;
  }
  return labels;
}

bool TGDMultiLineLabel::selectField(const QString& displayLabel) {
  const data::RecordCursor* cursor = host() ? host()->dataSet() : nullptr;
  if (!cursor) return false;
  for (const data::PersistentField& f : cursor->fields()) {
    // Both the field name and its display label are stored, and refreshData later finds the field
    // by the label.
    if (f.kind == data::FieldKind::kMemo && f.label == displayLabel) {
      dataFieldName_ = f.name;
      dataFieldDescript_ = f.label;
      changed();
      refreshData();
      return true;
    }
  }
  return false;
}

void TGDMultiLineLabel::refreshData() {
  ObjectHost* h = host();
  const bool printing = h && h->isPrinting();
  data::RecordCursor* cursor = h ? h->dataSet() : nullptr;
  const data::PersistentField* found = fieldByLabel(cursor, dataFieldDescript_);
  QStringList lines;
  if (found) {
    // Real values are read when the surface shows data values or when printing, and in both cases
    // h is not null; otherwise the field's label shows in brackets.
    if ((h && h->displayDataValues()) || printing) {
      // The engine over the same file reads the memo; a surface that lends
      // none gets one over its record source.
      data::Apollo own(cursor);
      const data::Apollo& engine = h->engineTable() ? *h->engineTable() : own;
      // With no current record or an empty memo, the lines stay empty.
      if (cursor->hasRecord() && !engine.empty(found->name)) {
        const QStringList paragraphs = paragraphsOf(engine.getMemo(found->name));
        // The memo is wrapped here, at width() in the design font, so the same broken lines go
        // into both lists below.
        lines = wordWrap() ? wrapLikeEditor(paragraphs, designFont(), width()) : paragraphs;
      }
    } else {
      lines << "[" + dataFieldDescript_ + "]";
    }
  } else if (!printing) {
    lines << QStringLiteral("<undefined memo>");
  }
  // The quiet setters change the lines without calling changed(), so reading a record does not
  // count as an edit of the design.
  setItemsQuietly(lines);
  // The lines are broken already; with word wrap they are the wrapped ones.
  setWrappedQuietly(lines);
  if (!printing) repaint();
}

void TGDMultiLineLabel::clearDataForSave() {
  // With both lists empty, writeProperties writes no Items.Strings.
  setItemsQuietly({});
  setWrappedQuietly({});
}

void TGDMultiLineLabel::writeProperties(LayoutWriter& w) const {
  TGMultiLineBaseLabel::writeProperties(w);
  writeDataField(w, dataFieldName_, dataFieldDescript_);
}

bool TGDMultiLineLabel::readProperty(const QByteArray& path, LayoutReader& r) {
  // The data field properties are tried first, and the base class only sees paths they do not
  // take.
  return readDataField(path, r, &dataFieldName_, &dataFieldDescript_) ||
         TGMultiLineBaseLabel::readProperty(path, r);
}

// --- TGDMultiLineAddressLabel ------------------------------------------------

void TGDMultiLineAddressLabel::setOptions(const AddressBlockOptions& o) {
  if (o == options_) return;
  options_ = o;
  changed();
}

void TGDMultiLineAddressLabel::loaded() {
  setMemo(false);
  TGMultiLineBaseLabel::loaded();
}

void TGDMultiLineAddressLabel::addMenuItems(QMenu* m) {
  TGMultiLineBaseLabel::addMenuItems(m);
  m->addSeparator();
  m->addAction(QStringLiteral("Address Layout"), [this] { editLayout(); });
}

void TGDMultiLineAddressLabel::refreshData() {
  ObjectHost* h = host();
  const bool printing = h && h->isPrinting();
  QStringList lines;
  // A surface that shows no values gets "[Address Label]" unless printing; with no host or no data
  // set the lines stay empty.
  if (h && !h->displayDataValues() && !printing) {
    lines << QStringLiteral("[Address Label]");
  } else if (const data::RecordCursor* cursor = h ? h->dataSet() : nullptr) {
    // The table's code page is passed when the cursor has a table, otherwise null.
    const xbase::CodePage* codePage = cursor->table() ? &cursor->table()->codePage() : nullptr;
    lines = AddressBlock::assemble(options_, AddressBlock::recordReader(*cursor), codePage);
  }
  setItemsQuietly(lines);
  // Address lines are wrapped after they are set, through the base class's wrapLines, which this
  // class does not override.
  if (wordWrap()) wrapLines();
  if (!printing) repaint();
}

void TGDMultiLineAddressLabel::clearDataForSave() {
  setItemsQuietly({});
  setWrappedQuietly({});
}

void TGDMultiLineAddressLabel::writeProperties(LayoutWriter& w) const {
  TGMultiLineBaseLabel::writeProperties(w);
  // All nine Use flags are written every time, then ZipOptions and UpperCase.
  const std::pair<const char*, bool> flags[] = {
      {"UseName", options_.useName},       {"UseTitle", options_.useTitle},
      {"UseCompany", options_.useCompany}, {"UseStreet", options_.useStreet},
      {"UseStreet2", options_.useStreet2}, {"UseCityState", options_.useCityState},
      {"UseZip", options_.useZip},         {"UsePhone", options_.usePhone},
      {"UseCountry", options_.useCountry},
  };
  for (const auto& [path, on] : flags) {
    w.writeProperty(path);
    w.writeBoolean(on);
  }
  writeEnum(w, "ZipOptions", options_.zipOptions, kZipOptionNames);
  w.writeProperty("UpperCase");
  w.writeBoolean(options_.upperCase);
}

bool TGDMultiLineAddressLabel::readProperty(const QByteArray& path, LayoutReader& r) {
  AddressBlockOptions& o = options_;
  // Pointers into options_, one per flag name; a path matches at most one, and any path that is
  // none of them or ZipOptions goes to the base class.
  const std::pair<const char*, bool*> flags[] = {
      {"UseName", &o.useName},     {"UseTitle", &o.useTitle},     {"UseCompany", &o.useCompany},
      {"UseStreet", &o.useStreet}, {"UseStreet2", &o.useStreet2}, {"UseCityState", &o.useCityState},
      {"UseZip", &o.useZip},       {"UsePhone", &o.usePhone},     {"UseCountry", &o.useCountry},
      {"UpperCase", &o.upperCase},
  };
  for (const auto& [name, flag] : flags) {
    if (path == name) {
      *flag = r.readBoolean();
      return true;
    }
  }
  if (path == "ZipOptions") {
    o.zipOptions = readEnum(r, kZipOptionNames, o.zipOptions);
    return true;
  }
  return TGMultiLineBaseLabel::readProperty(path, r);
}

}  // namespace layout
