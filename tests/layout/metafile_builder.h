// Small metafiles made in the tests: a Windows metafile (with its placeable
// header) and an enhanced metafile that each write one text in a font of a
// given character set on a 200 x 100 unit picture, the text's top 20 units
// down.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstdint>
#include <initializer_list>

namespace layout::test {

inline void put16(QByteArray& b, int v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}

inline void put32(QByteArray& b, int64_t v) {
  put16(b, static_cast<int>(v & 0xFFFF));
  put16(b, static_cast<int>((v >> 16) & 0xFFFF));
}

// One Windows metafile record: its size in words, the function, the words.
inline QByteArray wmfRecord(int function, const QByteArray& params) {
  QByteArray r;
  put32(r, 3 + params.size() / 2);
  put16(r, function);
  return r + params;
}

inline QByteArray words(std::initializer_list<int> values) {
  QByteArray b;
  for (int v : values) put16(b, v);
  return b;
}

// text: the bytes as the metafile holds them, in the font's character set.
inline QByteArray wmfWithText(const QByteArray& text, uint8_t charset) {
  QByteArray font = words({-60, 0, 0, 0, 400});  // height, width, angles, weight
  font += QByteArray("\0\0\0", 3);               // italic, underline, strike-out
  font += static_cast<char>(charset);
  font += QByteArray("\0\0\0\0", 4);
  font += QByteArray("Arial\0", 6);
  QByteArray string = text;
  if (string.size() % 2) string += '\0';
  QByteArray body;
  body += wmfRecord(0x020B, words({0, 0}));      // SETWINDOWORG
  body += wmfRecord(0x020C, words({100, 200}));  // SETWINDOWEXT
  body += wmfRecord(0x02FB, font);               // CREATEFONTINDIRECT
  body += wmfRecord(0x012D, words({0}));         // SELECTOBJECT
  body += wmfRecord(0x0521, words({static_cast<int>(text.size())}) + string + words({20, 10}));
  body += wmfRecord(0x0000, {});  // end
  int largest = 0;
  for (qsizetype at = 0; at < body.size();) {
    const int size = qFromLittleEndian<int32_t>(body.constData() + at);
    largest = std::max(largest, size);
    at += 2 * size;
  }
  QByteArray header = words({1, 9, 0x0300});
  put32(header, 9 + body.size() / 2);
  put16(header, 1);  // objects
  put32(header, largest);
  put16(header, 0);
  QByteArray placeable;
  put32(placeable, 0x9AC6CDD7);
  placeable += words({0, 0, 0, 200, 100, 100});  // handle, box, units an inch
  put32(placeable, 0);
  int checksum = 0;
  for (qsizetype at = 0; at < placeable.size(); at += 2)
    checksum ^= qFromLittleEndian<uint16_t>(placeable.constData() + at);
  put16(placeable, checksum);
  return placeable + header + body;
}

inline QByteArray emfRecord(int type, const QByteArray& payload) {
  QByteArray r;
  put32(r, type);
  put32(r, 8 + payload.size());
  return r + payload;
}

// A text record: Unicode (EXTTEXTOUTW) or, with ansi, the text's bytes in
// the font's character set (EXTTEXTOUTA), with the text options given;
// records may stand just before and after it (their count among them).
inline QByteArray emfWithText(const QString& text, uint8_t charset = 0, const QByteArray& ansi = {},
                              const QByteArray& before = {}, const QByteArray& after = {},
                              int extraRecords = 0, int options = 0) {
  QByteArray logfont;
  put32(logfont, 1);    // ihFont
  put32(logfont, -60);  // height
  for (int i = 0; i < 3; ++i) put32(logfont, 0);
  put32(logfont, 400);
  logfont += QByteArray("\0\0\0", 3);
  logfont += static_cast<char>(charset);
  logfont += QByteArray("\0\0\0\0", 4);
  QByteArray face(64, '\0');
  for (int i = 0; i < 5; ++i) face[2 * i] = "Arial"[i];
  logfont += face;

  const bool wide = ansi.isEmpty();
  QByteArray string;
  if (wide) {
    for (QChar c : text) put16(string, c.unicode());
  } else {
    string = ansi;
  }
  const int chars = wide ? static_cast<int>(text.size()) : static_cast<int>(ansi.size());
  while (string.size() % 4) string += '\0';
  QByteArray out;
  for (int v : {0, 0, 200, 100}) put32(out, v);  // bounds
  put32(out, 1);                                 // graphics mode
  put32(out, 0);                                 // scales (floats, 0)
  put32(out, 0);
  put32(out, 10);  // reference point
  put32(out, 20);
  put32(out, chars);
  put32(out, 76);  // offString
  put32(out, options);
  for (int v : {0, 0, -1, -1}) put32(out, v);  // rectangle
  put32(out, 0);                               // offDx
  out += string;

  QByteArray body;
  body += emfRecord(82, logfont);  // EXTCREATEFONTINDIRECTW
  body += emfRecord(37, [] {       // SELECTOBJECT
    QByteArray b;
    put32(b, 1);
    return b;
  }());
  body += before;
  body += emfRecord(wide ? 84 : 83, out);
  body += after;
  body += emfRecord(14, [] {  // EOF
    QByteArray b;
    put32(b, 0);
    put32(b, 16);
    put32(b, 20);
    return b;
  }());
  QByteArray header;
  put32(header, 1);
  put32(header, 88);
  for (int v : {0, 0, 199, 99}) put32(header, v);     // bounds in pixels
  for (int v : {0, 0, 5292, 2646}) put32(header, v);  // frame in 0.01 mm (96 an inch)
  put32(header, 0x464D4520);
  put32(header, 0x10000);
  put32(header, 88 + body.size());
  put32(header, 5 + extraRecords);  // records
  put16(header, 2);                 // handles
  put16(header, 0);
  for (int i = 0; i < 3; ++i) put32(header, 0);  // description, palette
  for (int v : {1024, 768, 271, 203}) put32(header, v);
  return header + body;
}

}  // namespace layout::test
