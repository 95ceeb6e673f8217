// "DBF File Import Match Fields" (TDBFMatch): the source's records in a
// read-only grid and the pairing grid, one row per address field with the
// source field that feeds it. SourceRecordsModel shows the records.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>

#include "platform/help.h"
#include "utilities/dbf_import.h"
#include "xbase/table.h"

class QMenu;
class QPushButton;
class QTableView;
class QTableWidget;

namespace utilities {

inline constexpr int kDbfMatchHelpContext = 1022;

// The records of a table, every field a column, read as the grid asks.
class SourceRecordsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit SourceRecordsModel(xbase::Table& table, QObject* parent = nullptr)
      : QAbstractTableModel(parent), table_(table) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  xbase::Table& table_;
};

class TDBFMatch : public QDialog {
  Q_OBJECT

 public:
  // pairing: the source's fields and the present pairs; on Ok rows() holds
  // the user's pairs. fileName: the source's file name for the grid title.
  TDBFMatch(xbase::Table& source, const DbfPairing& pairing, const QString& fileName,
            platform::Help* help, QWidget* parent = nullptr);

  const QStringList& rows() const { return rows_; }
  QTableWidget* grid() const { return grid_; }

  // "&Select Field": the menu of fitting source fields for the selected row,
  // shown at the mouse.
  void selectFieldClick();
  void clearCurrentClick();
  void clearAllClick();

 private:
  void fillGrid();
  int currentRow() const;

  const DbfPairing& pairing_;
  QStringList rows_;
  SourceRecordsModel* records_ = nullptr;
  QTableView* browser_ = nullptr;
  QTableWidget* grid_ = nullptr;
};

}  // namespace utilities
