/*
 * Holds the fixed table of sort orders and two linear lookups that map between an order's display
 * name and its tag. Both lookups ignore case and return an empty string when nothing matches.
 */
#include "mainwindow/sort_orders.h"

namespace mainwindow {

const QList<SortOrder>& sortOrders() {
  // Built once, on the first call. The order of the entries is the order of the Sort menu and of
  // the search combo.
  static const QList<SortOrder> orders = {
      {"&Last Name", "Last Name", "LNAME"},
      {"&First Name", "First Name", "FNAME"},
      {"&Title", "Title", "TITLE"},
      {"&Organization", "Organization", "ORG"},
      {"&Street", "Street", "STREET"},
      {"&City", "City", "CITY"},
      {"&State", "State", "STATE"},
      {"&Zip", "Zip", "ZIP"},
      {"&Country", "Country", "COUNTRY"},
      {"&Phone", "Phone", "PHONE"},
      {"&E-mail", "E-mail", "EMAIL"},
      {"&Fax", "Fax", "FAX"},
      {"&Date", "Date", "DATE"},
      {"&Codes", "Codes", "CODES"},
  };
  return orders;
}

QString tagForOrderName(const QString& name) {
  for (const SortOrder& o : sortOrders())
    if (name.compare(QLatin1String(o.name), Qt::CaseInsensitive) == 0) return o.tag;
  return QString();
}

QString orderNameForTag(const QString& tag) {
  for (const SortOrder& o : sortOrders())
    if (tag.compare(QLatin1String(o.tag), Qt::CaseInsensitive) == 0) return o.name;
  return QString();
}

}  // namespace mainwindow
