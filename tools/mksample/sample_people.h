// The people and organisations of the sample address file: made up from the
// lists in sample_people.cc, the same every time.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace mksample {

struct SampleRecord {
  QHash<QString, QString> fields;  // stored text fields by name
  QString memo;
};

QList<SampleRecord> samplePeople();

}  // namespace mksample
