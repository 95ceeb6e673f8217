// "ASCII File Import Match Fields" (TAsciiMatch): the sample of the file's
// columns and the grid that pairs each address field with one column.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include "platform/help.h"

class QMenu;
class QPushButton;
class QTableWidget;

namespace utilities {

inline constexpr int kAsciiMatchHelpContext = 1024;

class TAsciiMatch : public QDialog {
  Q_OBJECT

 public:
  // rows: the sampled lines, each with one value per column; longest: the
  // longest value of each column; destinations: the display labels
  // offered; pairs: the label each column is paired with (empty: none);
  // fileName: the file's name for the grid's title.
  TAsciiMatch(const QList<QStringList>& rows, const QList<int>& longest,
              const QStringList& destinations, const QStringList& pairs, const QString& fileName,
              platform::Help* help, QWidget* parent = nullptr);

  // The label each column is paired with, as the grid shows it (read on Ok).
  QStringList pairs() const;
  // The column name paired with each destination row.
  QString rowMatch(int row) const;
  QMenu* fieldMenu() const { return menu_; }

 private:
  void openMenu(const QPoint& at);
  void choose(const QString& name);
  void setRowMatch(int row, const QString& name);

  QStringList columnNames_;
  QStringList destinations_;
  QTableWidget* sample_ = nullptr;
  QTableWidget* match_ = nullptr;
  QMenu* menu_ = nullptr;
  QPushButton* select_ = nullptr;
};

}  // namespace utilities
