// The tables shipped with the program (label stock templates LBLTPL.DBF and
// states and provinces CSZ.DBF, each with its CDX) and putting them into a
// program folder's sysdata.
#pragma once

#include <QString>
#include <QStringList>

namespace data {

// LBLTPL.DBF, LBLTPL.CDX, CSZ.DBF, CSZ.CDX.
const QStringList& shippedTableFiles();

// Copies the shipped tables from shareSysdata into programSysdata (created
// when missing). Meant for a program folder being set up for the first time,
// but safe at any time: a table that already has its DBF or its CDX there,
// whatever the letter case, is left alone, so nothing the user has is ever
// overwritten or paired with a foreign index. False when a table could not be
// copied; *error then says which and why, and no half-copied table is left.
bool installShippedTables(const QString& shareSysdata, const QString& programSysdata,
                          QString* error);

}  // namespace data
