/*
 * Reads the help index, turns HTML pages into plain text and searches them. parse splits the index
 * into entries that pageFor and titleOf scan in order, the first match winning. searchHelp loads
 * the index, reduces every HTML page in the folder through helpPageText, keeps the pages holding
 * all query words, and titles each from the index, the page or its file name.
 */
#include "platform/help.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>

namespace platform {

HelpIndex HelpIndex::parse(const QString& text) {
  HelpIndex index;
  // Any line ending (CRLF, LF or lone CR) splits lines, so files from any platform parse alike.
  const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList parts = line.split(QRegularExpression(QStringLiteral("\\s+")));
    if (parts.size() < 2) continue;
    Entry e;
    if (parts[0] != QLatin1String("-")) {
      bool ok = false;
      e.context = parts[0].toInt(&ok);
      // A first field that is neither "-" nor an integer drops the whole line; "-" keeps context
      // at -1.
      if (!ok) continue;
    }
    e.page = parts[1];
    // Words after the page are joined with single spaces: "12 print.html Printing  labels" gives
    // context 12, page print.html, title "Printing labels".
    e.title = parts.mid(2).join(QLatin1Char(' '));
    index.entries_.append(e);
  }
  return index;
}

HelpIndex HelpIndex::load(const QString& folder) {
  QFile file(QDir(folder).filePath(QStringLiteral("index.txt")));
  if (!file.open(QIODevice::ReadOnly)) return HelpIndex();
  return parse(QString::fromUtf8(file.readAll()));
}

QString HelpIndex::pageFor(int context) const {
  for (const Entry& e : entries_)
    if (e.context == context && context >= 0) return e.page;
  return QString();
}

QString HelpIndex::titleOf(const QString& page) const {
  for (const Entry& e : entries_)
    if (e.page == page && !e.title.isEmpty()) return e.title;
  return QString();
}

HelpPageText helpPageText(const QString& html) {
  HelpPageText out;
  static const QRegularExpression titleRe(
      QStringLiteral("<title[^>]*>(.*?)</title>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  // The lazy match takes the first <title>; its text is decoded from HTML and whitespace
  // collapsed.
  const QRegularExpressionMatch m = titleRe.match(html);
  if (m.hasMatch())
    out.title = QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText().simplified();
  // The head (title, style) is not part of what the reader reads.
  QString body = html;
  static const QRegularExpression headRe(
      QStringLiteral("<head[^>]*>.*?</head>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  // Removing the head keeps the title and style rules out of the searched text.
  body.remove(headRe);
  out.text = QTextDocumentFragment::fromHtml(body).toPlainText();
  return out;
}

QList<HelpHit> searchHelp(const QString& folder, const QString& query) {
  const HelpIndex index = HelpIndex::load(folder);
  const QStringList words =
      query.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  QList<HelpHit> hits;
  const QDir dir(folder);
  const QStringList pages =
      dir.entryList({QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
  for (const QString& page : pages) {
    QFile file(dir.filePath(page));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const HelpPageText text = helpPageText(QString::fromUtf8(file.readAll()));
    // With an empty query all_of is true on no words, so every page is a hit.
    const bool all = std::all_of(words.begin(), words.end(), [&](const QString& w) {
      return text.text.contains(w, Qt::CaseInsensitive) ||
             text.title.contains(w, Qt::CaseInsensitive);
    });
    if (!all) continue;
    QString title = index.titleOf(page);
    if (title.isEmpty()) title = text.title;
    if (title.isEmpty()) title = page;
    hits.append({page, title});
  }
  // A stable sort keeps pages with equal titles in file-name order, as entryList returned them.
  std::stable_sort(hits.begin(), hits.end(), [](const HelpHit& a, const HelpHit& b) {
    return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
  });
  return hits;
}

}  // namespace platform
