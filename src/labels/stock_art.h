// The pre-printed art of label stock: a template's ART name finds one of the
// program's stock pictures, which the label designer shows behind a design
// in two tones, silver on white, so that the design stays readable over it.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace labels {

// The picture an ART value names: the text before its first "." in
// capitals ("av5160.svg" names AV5160). Empty for an empty value.
QString artResourceName(const QString& art);

// The stock picture at full scale (its own size in inches at the screen's
// resolution); a null image when the program has no picture of that name.
QImage stockArtPicture(const QString& art);

// A label-sized white image with picture in its top-left corner, its dark
// areas silver ($C0C0C0) and its light areas white.
QImage twoToneArt(const QImage& picture, QSize labelSize);

}  // namespace labels
