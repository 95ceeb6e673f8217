// TextPages and renderTextPage: a rich-text document broken into pages of a
// letter's page layout, and one page drawn into a rectangle.
//
// The document is laid out as on a 72-dpi device, so a layout unit is a
// point whatever draws it: the same document breaks its pages alike on the
// screen, in the preview at any zoom, in a PDF file and on a printer. A page
// is known by the character position it starts at; 0 is the first page.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

#include "platform/page_layout.h"

class QPainter;
class QTextDocument;

namespace platform {

// The area inside the margins, in points; never narrower or lower than a
// point, so a page whose margins meet still lays text out.
QSizeF textAreaPoints(const PageLayout& page);

class TextPages {
 public:
  // Lays out a copy of doc, so doc may change or go away afterwards.
  TextPages(const QTextDocument& doc, const PageLayout& page);
  ~TextPages();
  TextPages(const TextPages&) = delete;
  TextPages& operator=(const TextPages&) = delete;

  int pageCount() const { return static_cast<int>(pages_.size()); }
  // The character position page index (from 0) starts at.
  int pageStart(int index) const;
  // The page that holds position (positions past the end: the last page).
  int pageOf(int position) const;
  // The start of the page after the one that holds start, or 0 when that
  // page is the last.
  int nextStart(int start) const;
  // The plain text of the page that holds start; paragraphs end with '\n'
  // except the document's last.
  QString pageText(int start) const;
  // Draws the page that holds start into target, scaled by target.width()
  // over the text width; returns nextStart(start).
  int render(int start, QPainter& painter, const QRectF& target) const;

  QSizeF textArea() const { return area_; }
  // True while doc is the document these pages were made from, unchanged in
  // text and formats since, and page the same. Takes no time that grows with
  // the document: it is asked once for every page drawn.
  bool madeFrom(const QTextDocument& doc, const PageLayout& page) const;

  // Characters of document text that paging has gone over in this process
  // (laying out, copying page texts). Drawing every page of a document once
  // goes over its text a fixed number of times, however many pages it has.
  static qint64 charactersWorked();

 private:
  struct Page {
    int start = 0;   // first character position
    double top = 0;  // where the page begins in the laid-out document, points
  };

  QPointer<const QTextDocument> source_;
  // Set when the source's text or formats change after the copy was made.
  std::shared_ptr<bool> changed_;
  QMetaObject::Connection watch_;
  QString defaultFont_;
  PageLayout page_;
  std::unique_ptr<QTextDocument> doc_;
  QString text_;  // doc_'s raw text, for the page texts
  QSizeF area_;
  std::vector<Page> pages_;
};

// The pages of doc on page. The last document's are kept while it stays as
// it was, so drawing a letter page by page, or painting a preview again,
// lays it out once.
std::shared_ptr<const TextPages> textPagesOf(const QTextDocument& doc, const PageLayout& page);

// Lays doc out at the page's text width and renders the page that starts at
// character position start into target (painter units; the scale is
// target.width() / text width), returning the next page's start, or 0 when
// the document ends on this page. The same start renders the same page.
int renderTextPage(const QTextDocument& doc, const PageLayout& page, int start, QPainter& painter,
                   const QRectF& target);

}  // namespace platform
