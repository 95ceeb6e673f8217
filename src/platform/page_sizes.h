// Paper codes, as designs and settings store them (the numbering printer
// drivers have long used: 1 letter, 9 A4, 19 envelope #9 and so on), and the
// page sizes they stand for.
#pragma once

#include <QPageSize>
#include <QSizeF>
#include <optional>

namespace platform {

// The code for a custom size given by width and height.
inline constexpr int kCustomPaper = 0;

// The page size of a known code; nothing for 0 or an unknown code.
std::optional<QPageSize> pageSizeForCode(int code);
// A custom page size in inches; nothing unless both are positive. Sizes a
// known paper has are given as that paper, so that printers pick the right
// tray and PDF readers name it.
std::optional<QPageSize> customPageSize(double widthInches, double heightInches);
// The code of a page size; 0 when it has none.
int codeForPageSize(const QPageSize& size);
// Width and height in inches, portrait, exact to the size's own definition
// (QPageSize::size rounds inches to hundredths: 4.12 for a #10 envelope).
QSizeF pageSizeInches(const QPageSize& size);

}  // namespace platform
