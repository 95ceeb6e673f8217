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
// Converted clip art clips with <clipPath>, which Qt's SVG renderer (SVG
// Tiny) ignores; such pictures are rasterised by librsvg instead.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QSizeF>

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

// The metafile as SVG; false for data that fails the checks or that the
// converter refuses.
bool metafileToSvg(QByteArrayView data, QByteArray* svg);

// Whether an SVG clips (Qt's renderer would draw what should be cut off).
bool svgNeedsClipping(const QByteArray& svg);

// The SVG stretched over an image of the given size (white where the
// picture leaves the background), drawn by librsvg so that clipping holds.
// A null image when the SVG cannot be drawn.
QImage rasteriseSvg(const QByteArray& svg, QSize size);

}  // namespace layout
