#include "platform/text_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "platform/canvas_painter.h"

namespace platform {
namespace {

// What charactersWorked() reports.
qint64 worked = 0;

// A page layout unit is a point: fonts of n points are n units high and
// block indents given in points land where they say.
constexpr int kLayoutDpi = 72;

QPaintDevice* layoutDevice() {
  static QImage device = deviceAtDpi(kLayoutDpi);
  return &device;
}

// Hinted glyphs snap their advances to whole pixels of the layout device;
// at 72 dpi that would show as uneven spacing once a page is scaled onto a
// printer, so the copy that is laid out asks for the fonts' own metrics.
void dropHinting(QTextDocument& doc) {
  QFont base = doc.defaultFont();
  base.setHintingPreference(QFont::PreferNoHinting);
  doc.setDefaultFont(base);
  QTextCharFormat noHinting;
  noHinting.setFontHintingPreference(QFont::PreferNoHinting);
  QTextCursor all(&doc);
  all.select(QTextCursor::Document);
  all.mergeCharFormat(noHinting);
}

QString plainText(const QString& raw) {
  QString text = raw;
  for (QChar& c : text) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
      c = '\n';
    } else if (c == QChar::Nbsp) {
      c = ' ';
    }
  }
  return text;
}

}  // namespace

QSizeF textAreaPoints(const PageLayout& page) {
  const double width = (page.paperWidth - page.marginLeft - page.marginRight) / 20.0;
  const double height = (page.paperHeight - page.marginTop - page.marginBottom) / 20.0;
  return QSizeF(std::max(1.0, width), std::max(1.0, height));
}

qint64 TextPages::charactersWorked() {
  return worked;
}

bool TextPages::madeFrom(const QTextDocument& doc, const PageLayout& page) const {
  return source_ == &doc && !*changed_ && page_ == page &&
         doc.defaultFont().toString() == defaultFont_;
}

TextPages::TextPages(const QTextDocument& doc, const PageLayout& page)
    : source_(&doc),
      changed_(std::make_shared<bool>(false)),
      defaultFont_(doc.defaultFont().toString()),
      page_(page),
      doc_(doc.clone()),
      area_(textAreaPoints(page)) {
  // Every edit of text or formats signals, so telling whether the document
  // changed costs nothing per page drawn (comparing the document itself
  // would cost its whole length for each page).
  watch_ = QObject::connect(&doc, &QTextDocument::contentsChanged,
                            [changed = changed_] { *changed = true; });
  doc_->setUndoRedoEnabled(false);
  // With a null page size the layout does no work: otherwise every setting
  // below would lay the whole document out again, which was most of the
  // time of a merged letter.
  doc_->setPageSize(QSizeF(0, 0));
  dropHinting(*doc_);
  QAbstractTextDocumentLayout* layout = doc_->documentLayout();
  layout->setPaintDevice(layoutDevice());
  doc_->setDocumentMargin(0);
  doc_->setUseDesignMetrics(true);
  // A finite page height makes the layout keep every line whole on one page
  // and start a block that asks for it on a new page. The one layout.
  doc_->setPageSize(area_);
  layout->documentSize();  // lays the whole document out now

  const double height = area_.height();
  int lastSheet = -1;
  for (QTextBlock block = doc_->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* lines = block.layout();
    if (!lines || lines->lineCount() == 0) continue;
    // The block's place in the document, whatever frame it sits in.
    const double origin = layout->blockBoundingRect(block).top() - lines->boundingRect().top();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      const int sheet = static_cast<int>(std::floor((origin + line.y()) / height + 1e-6));
      if (pages_.empty()) {
        pages_.push_back({0, sheet * height});
      } else if (sheet > lastSheet) {
        pages_.push_back({block.position() + line.textStart(), sheet * height});
      }
      lastSheet = std::max(lastSheet, sheet);
    }
  }
  if (pages_.empty()) pages_.push_back({0, 0});
  text_ = doc_->toRawText();
  worked += 2 * text_.size();  // the layout and the text
}

TextPages::~TextPages() {
  QObject::disconnect(watch_);
}

int TextPages::pageStart(int index) const {
  if (index < 0 || index >= pageCount()) return 0;
  return pages_[index].start;
}

int TextPages::pageOf(int position) const {
  auto after = std::upper_bound(pages_.begin(), pages_.end(), position,
                                [](int p, const Page& page) { return p < page.start; });
  return after == pages_.begin() ? 0 : static_cast<int>(after - pages_.begin()) - 1;
}

int TextPages::nextStart(int start) const {
  const int index = pageOf(start);
  return index + 1 < pageCount() ? pages_[index + 1].start : 0;
}

QString TextPages::pageText(int start) const {
  const int index = pageOf(start);
  const int from = pages_[index].start;
  const int to = index + 1 < pageCount() ? pages_[index + 1].start : static_cast<int>(text_.size());
  worked += to - from;
  return plainText(text_.mid(from, to - from));
}

int TextPages::render(int start, QPainter& painter, const QRectF& target) const {
  const Page& page = pages_[pageOf(start)];
  const double scale = target.width() / area_.width();
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(scale, scale);
  painter.setClipRect(QRectF(QPointF(0, 0), area_), Qt::IntersectClip);
  painter.translate(0, -page.top);
  QAbstractTextDocumentLayout::PaintContext context;
  // A hair inside the page, so that lines touching its edges from the pages
  // before and after are not drawn at all (a clipped line would still be
  // text in a PDF file).
  context.clip = QRectF(0, page.top + 0.01, area_.width(), area_.height() - 0.02);
  context.palette.setColor(QPalette::Text, Qt::black);
  doc_->documentLayout()->draw(&painter, context);
  painter.restore();
  return nextStart(start);
}

std::shared_ptr<const TextPages> textPagesOf(const QTextDocument& doc, const PageLayout& page) {
  // Never freed: the laid-out copy must not outlive the layout device at exit.
  static auto* last = new std::shared_ptr<const TextPages>;
  if (!*last || !(*last)->madeFrom(doc, page)) *last = std::make_shared<const TextPages>(doc, page);
  return *last;
}

int renderTextPage(const QTextDocument& doc, const PageLayout& page, int start, QPainter& painter,
                   const QRectF& target) {
  return textPagesOf(doc, page)->render(start, painter, target);
}

}  // namespace platform
