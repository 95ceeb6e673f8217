// The words of a PDF with their pages and boxes in inches, read back with
// poppler's pdftotext -bbox-layout.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QRectF>
#include <QXmlStreamReader>
#include <vector>

namespace labels {

struct PdfWord {
  int page;    // from 1
  QRectF box;  // inches
  QString text;
};

inline std::vector<PdfWord> pdfWords(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-bbox-layout", pdf, "-"});
  EXPECT_TRUE(p.waitForFinished(60000));
  QXmlStreamReader xml(p.readAllStandardOutput());
  std::vector<PdfWord> words;
  int page = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("page")) ++page;
    if (xml.name() != QLatin1String("word")) continue;
    const auto a = xml.attributes();
    const QRectF box(QPointF(a.value("xMin").toDouble() / 72, a.value("yMin").toDouble() / 72),
                     QPointF(a.value("xMax").toDouble() / 72, a.value("yMax").toDouble() / 72));
    words.push_back({page, box, xml.readElementText()});
  }
  return words;
}

}  // namespace labels
