// Line helpers the report runs share on top of the print canvas: how many
// lines still fit from the current one, a line started at a point, the
// current line's top and bottom, and memo text wrapped as a memo box of a
// given width shows it.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/print_canvas.h"

namespace reports {

// Whole lines that fit from the top of the current line to the section's
// bottom, the current line included (0: the current line does not fit).
int linesLeft(const platform::PrintCanvas& canvas);

// The current line's top and bottom (inches from the sheet's top).
double lineTop(const platform::PrintCanvas& canvas);
double lineBottom(const platform::PrintCanvas& canvas);

// Puts the current line's top at y and its text at x.
void startLineAt(platform::PrintCanvas& canvas, double x, double y);

// The lines a word-wrapping memo box widthPixels wide (screen pixels) shows
// for text in the font; none for a memo that is empty or only blanks.
QStringList memoLines(const QString& text, const platform::FontSettings& font, int widthPixels);

}  // namespace reports
