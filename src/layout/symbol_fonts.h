// The two symbol fonts designs name, "WingDings" and "Symbol". A design keeps
// a symbol as the font's code (32 to 255), stored as the Windows-1252
// character of that code; the pictures themselves are drawn as their Unicode
// characters in a font that has the whole repertoire, so that screen, preview
// and paper show the symbol even where neither font is installed.
#pragma once

#include <QString>

namespace layout {

// True for a family whose codes stand for pictures ("WingDings", "Symbol",
// in any case).
bool isSymbolFont(const QString& family);

// The family that text in family is drawn in: the pictures' font for a
// symbol font, family itself otherwise.
QString drawingFamily(const QString& family);

// The Unicode character that code (32 to 255) of a symbol font draws; 0 for
// a code the font leaves empty and for a family that is no symbol font.
char32_t symbolCharacter(const QString& family, int code);

// The text to draw for text written in family: in a symbol font every
// character is taken as its Windows-1252 code and becomes the picture of that
// code (a space where the font has none); other fonts' text is returned as it
// is.
QString drawingText(const QString& family, const QString& text);

}  // namespace layout
