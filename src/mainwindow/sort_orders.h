// The fourteen sort orders the Sort menu offers, each selecting a tag of the
// address file.
#pragma once

#include <QList>
#include <QString>

namespace mainwindow {

struct SortOrder {
  const char* caption;  // menu caption with its access key
  const char* name;     // shown as "Sorted by " + name
  const char* tag;
};

const QList<SortOrder>& sortOrders();
// The tag of an order name (case ignored); empty when there is none.
QString tagForOrderName(const QString& name);
// The order name whose tag is tag; empty when none.
QString orderNameForTag(const QString& tag);

}  // namespace mainwindow
