// Comma-separated lines: joinCsvLine writes one line for export, splitCsvLine
// reads one line for the import. Both work on bytes in the address file's
// code page, so that no value changes on its way through.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace utilities {

// Every value in double quotes with each inner double quote doubled, the
// values joined by commas; no line end. Any reader that follows the common
// rules reads back exactly the values written.
QByteArray joinCsvLine(const QList<QByteArray>& values);

// Splits one whole line (its line end removed) into values. A value that
// starts with a double quote is quoted: it runs to the double quote that
// closes it, a doubled double quote inside stands for one, commas and line
// breaks inside belong to the value, and text between the closing quote
// and the next comma is kept after it. Any other value runs to the next
// comma and keeps its characters, double quotes included. A line ending in
// a comma has an empty last value; an empty line is one empty value.
QList<QByteArray> splitCsvLine(const QByteArray& line);

// True when a quoted value of line is still open at its end: the line may
// go on in the next line of the file (a value holding a line break).
bool csvLineOpen(QByteArrayView line);

}  // namespace utilities
