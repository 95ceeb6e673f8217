/*
 * Rasterises a small SVG holding text at 100 by 50 pixels and checks only that an image comes
 * back.
 */
#include <gtest/gtest.h>
#include "layout/metafile_pictures.h"
namespace layout { namespace {
TEST(Scratch, RsvgText) {
  QImage img = rasteriseSvg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\"><text x=\"5\" y=\"30\" font-family=\"Arial\" font-size=\"20\">Hi</text></svg>", QSize(100, 50));
  EXPECT_FALSE(img.isNull());
}
}}
