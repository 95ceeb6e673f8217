// Windows metafiles as pictures: the checks a metafile passes before a
// converter sees it, the conversions to SVG (libwmf for Windows metafiles,
// libemf2svg for enhanced metafiles) and the rendering of converted SVG.
//
// Metafiles come inside designs from anywhere, and the converters are C
// libraries that trust their input, so nothing reaches them that has not
// been walked record by record first: every record's size lies within the
// bytes that are there, the header's counts agree, and the sizes stay under
// the same kind of limits the stream reader keeps (a length is checked
// against what is left before it is used).
//
// Neither converter escapes the text it copies into the SVG, and both SVG
// renderers load files that an href names, so a metafile's text could make
// a picture show any file of the machine. The text therefore reaches the
// SVG escaped, in UTF-8 (libwmf writes it in the font's own character set),
// and converted SVG that refers to anything outside itself is refused.
//
// Converted clip art clips with <clipPath>, which Qt's SVG renderer (SVG
// Tiny) ignores; such pictures are rasterised by librsvg instead.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <cstdint>

namespace layout {

// Picture files and stored pictures larger than this are refused.
constexpr qsizetype kMaxPictureBytes = 32 * 1024 * 1024;
// Records in one metafile; more is no clip art.
constexpr int kMaxMetafileRecords = 1000000;
// Side of a rasterised picture, in pixels.
constexpr int kMaxRasterSide = 6000;

enum class MetafileKind { None, Windows, Enhanced };

// What the first bytes say the data is; None for anything else.
MetafileKind metafileKind(QByteArrayView data);

// The picture's size in inches as its header gives it (the placeable
// header's box, the enhanced header's frame); empty when the header does
// not say.
QSizeF metafileInches(QByteArrayView data);

// True when every record lies within the data and the metafile ends with
// its end record.
bool checkMetafileRecords(QByteArrayView data);

// The metafile as SVG; false for data that fails the checks, that the
// converter refuses, or whose SVG is not self-contained.
bool metafileToSvg(QByteArrayView data, QByteArray* svg);

// Whether SVG is one well-formed document that refers to nothing outside
// itself: no entity declarations or processing instructions, every href a
// data: URI or a fragment of the document, no url() or style sheet import
// naming anything else.
bool svgIsSelfContained(QByteArrayView svg);

// Text of a metafile in the character set its font names (a Windows
// character set number: 0 ANSI, 204 Russian, 128 Shift-JIS, ...). Sets
// without a code page here read as ANSI.
QString decodeFontText(uint8_t charset, QByteArrayView bytes);

// Whether an SVG clips (Qt's renderer would draw what should be cut off).
bool svgNeedsClipping(const QByteArray& svg);

// Whether librsvg reads the SVG and finds a size in it.
bool svgDrawsWithRsvg(const QByteArray& svg);

// The SVG stretched over an image of the given size (white where the
// picture leaves the background), drawn by librsvg so that clipping holds.
// A null image when the SVG cannot be drawn.
QImage rasteriseSvg(const QByteArray& svg, QSize size);

}  // namespace layout
