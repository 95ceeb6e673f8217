/*
 * Records a print job as text lines and as page items, drawing nothing. startJob clears both and
 * opens the first page, or fails or cancels as the fields ask; startPage and finishJob log their
 * steps and can fail on request; put logs each item's description and appends the item to the last
 * page. describe writes coordinates to three decimals and fonts, pens and brushes in a few words.
 */
#include "platform/logging_canvas.h"

namespace platform {
namespace {

// Three decimals keep log lines stable against tiny floating-point differences: 0.1 + 0.2 prints
// as 0.300.
QString num(double v) {
  return QString::number(v, 'f', 3);
}

QString point(const QPointF& p) {
  return num(p.x()) + " " + num(p.y());
}

QString rect(const QRectF& r) {
  return num(r.left()) + " " + num(r.top()) + " " + num(r.right()) + " " + num(r.bottom());
}

// Only what differs from the usual is written: black colour and zero angle are omitted.
QString font(const FontSettings& f) {
  QString s = f.name + " " + QString::number(f.points);
  if (f.bold) s += " bold";
  if (f.italic) s += " italic";
  if (f.underline) s += " underline";
  if (f.color != Qt::black) s += " " + f.color.name();
  if (f.angle != 0) s += " angle " + QString::number(f.angle);
  return s;
}

QString penText(const PenSettings& p) {
  if (p.style == PenStyle::Clear) return QStringLiteral("pen clear");
  return "pen " + num(p.width) + " " + p.color.name();
}

QString brushText(const BrushSettings& b) {
  if (b.style == BrushStyle::Clear) return QStringLiteral("brush clear");
  return "brush " + b.color.name();
}

const char* alignName(TextAlign a) {
  switch (a) {
    case TextAlign::Left:
      return "left";
    case TextAlign::Center:
      return "center";
    case TextAlign::Right:
      return "right";
  }
  return "";
}

const char* shapeName(ShapeKind k) {
  switch (k) {
    case ShapeKind::Rectangle:
      return "rectangle";
    case ShapeKind::Ellipse:
      return "ellipse";
    case ShapeKind::RoundRect:
      return "roundrect";
  }
  return "";
}

}  // namespace

QString LoggingCanvas::describe(const PageOp& op) {
  return std::visit(
      [](const auto& o) -> QString {
        using T = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<T, TextOp>) {
          return QStringLiteral("text %1 %2 %3 \"%4\" %5")
              .arg(alignName(o.align), num(o.x), num(o.baseline), o.text, font(o.font));
        } else if constexpr (std::is_same_v<T, TextInRectOp>) {
          return QStringLiteral("textinrect %1 at %2 \"%3\" %4 %5")
              .arg(rect(o.clip), point(o.topLeft), o.text, font(o.font), brushText(o.brush));
        } else if constexpr (std::is_same_v<T, ShapeOp>) {
          QString s = QStringLiteral("%1 %2 %3 %4")
                          .arg(shapeName(o.kind), rect(o.rect), penText(o.pen), brushText(o.brush));
          if (o.kind == ShapeKind::RoundRect)
            s += " corner " + num(o.cornerWidth) + " " + num(o.cornerHeight);
          return s;
        } else if constexpr (std::is_same_v<T, LineOp>) {
          return QStringLiteral("line %1 %2 %3").arg(point(o.from), point(o.to), penText(o.pen));
        } else if constexpr (std::is_same_v<T, BitmapOp>) {
          return QStringLiteral("bitmap %1 %2x%3")
              .arg(rect(o.rect))
              .arg(o.image.width())
              .arg(o.image.height());
        } else if constexpr (std::is_same_v<T, GraphicOp>) {
          return QStringLiteral("graphic %1 %2 bytes").arg(rect(o.rect)).arg(o.svg.size());
        } else {
          QString text = o.text;
          // Newlines are escaped so each item stays on one log line.
          text.replace('\n', QStringLiteral("\\n"));
          return QStringLiteral("textpage %1 from %2 next %3 \"%4\"")
              .arg(rect(o.rect))
              .arg(o.start)
              .arg(o.next)
              .arg(text);
        }
      },
      op);
}

PrintCanvas::Start LoggingCanvas::startJob(QString* error) {
  // Both are cleared on every start, so a cancelled or failed start leaves "cancelled" or "failed"
  // as the only log line.
  log.clear();
  pages.clear();
  if (cancelAtStart) {
    log << "cancelled";
    return Start::Cancelled;
  }
  if (!failStartWith.isEmpty()) {
    *error = failStartWith;
    log << "failed";
    return Start::Failed;
  }
  log << "begin";
  pages.emplace_back();
  return Start::Started;
}

bool LoggingCanvas::startPage(QString* error) {
  // The failure is checked before logging or adding a page, so a failed page leaves no trace in
  // either.
  if (failAtPage > 0 && currentPage() == failAtPage) {
    *error = QStringLiteral("page %1 failed").arg(failAtPage);
    return false;
  }
  log << QStringLiteral("page %1").arg(currentPage());
  pages.emplace_back();
  return true;
}

bool LoggingCanvas::finishJob(bool discard, QString* error) {
  log << (discard ? "discard" : "end");
  // A discarded job always succeeds; finishError applies only to jobs that finish normally.
  if (!discard && !finishError.isEmpty()) {
    *error = finishError;
    return false;
  }
  return true;
}

void LoggingCanvas::put(const PageOp& op) {
  log << describe(op);
  // An item put before any job began still lands on a page of its own.
  if (pages.empty()) pages.emplace_back();
  pages.back().push_back(op);
}

}  // namespace platform
