// Tag identifiers: a record is tagged when its 8-character TAG field equals
// the current identifier, so a new identifier untags every record at once.
#pragma once

#include <QDateTime>
#include <QString>

namespace data {

// A new identifier from Clock::now().
QString newTagId();
// The identifier for a given moment: base 36 of (year - 1995), followed by
// base 36 of the number mmddhhnnss. 15 March 1997 10:20:30 gives "257LQA6";
// 7 characters up to 2030, 8 from 2031 on.
QString newTagId(const QDateTime& when);

// Base 36 (0-9, A-Z) of a number below 36^6, without leading zeros; "" for 0.
QString base36(qint64 n);

}  // namespace data
