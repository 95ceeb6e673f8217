// "Address Browse": the open address file as a read-only table on the main
// window's own cursor, so the current record, the order and the filter are
// the main window's. Moving in the grid moves the cursor and the other way
// round; dragging a column rearranges the cursor's fields, and that order is
// kept in sysdata/FIELDS.LST for the next run.
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "data/record_cursor.h"
#include "data/settings.h"
#include "platform/help.h"

class QPushButton;
class QTableView;

namespace recordviews {
class RecordTableModel;
}

namespace mainwindow {

using recordviews::RecordTableModel;

inline constexpr int kBrowseHelpContext = 1034;

// --- The column order file: one field name per line.

// sysdata/FIELDS.LST under the program folder (found without regard to case).
QString fieldsListPath(const QString& programFolder);
// Gives the field named on line i position i in the cursor's field order.
// Names that are no field of the cursor are skipped; a position past the end
// of the list means the end, so no file, however odd, can break the order.
void applyFieldOrder(const QStringList& names, data::RecordCursor& cursor);
// Reads the file (its first lines only: the list is a few dozen names) and
// applies it; nothing happens when it is missing or unreadable.
void readFieldsList(const QString& path, data::RecordCursor& cursor);
// Every field of the cursor in its current order, one per line.
bool writeFieldsList(const QString& path, const data::RecordCursor& cursor);

// The window's size on a screen of ppi pixels per inch: designed for 96, and
// a little smaller than the plain ratio on denser screens.
QSize browseFormSize(const QSize& designed, int ppi);

class TAddressBrowseForm : public QDialog {
  Q_OBJECT

 public:
  // mainWindow: what the window is placed over when it has no saved place.
  TAddressBrowseForm(data::RecordCursor& cursor, const data::Settings& settings,
                     platform::Help& help, QWidget* mainWindow);
  ~TAddressBrowseForm() override;

  // Toggles the tag of the cursor's current record (the main window's rule).
  std::function<void()> toggleTag;
  std::function<void()> beep;

  QTableView* grid() const { return grid_; }
  RecordTableModel* model() const { return model_; }

  void firstClick();
  void priorClick();
  void nextClick();
  void lastClick();
  void tagClick();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPushButton* addButton(const QString& name, const QString& text, const QString& hint,
                         const QString& whatsThis);
  void sizeColumns();
  void cursorChanged();
  void gridRowChanged(int row);
  void columnDragged(int fromVisual, int toVisual);
  // The grid's current row becomes the cursor's record.
  void followCursor();
  // After rows disappeared: a cursor left on a record the view no longer
  // shows moves to the row that now takes its place.
  void keepCursorInView(int row);
  void doBeep();

  data::RecordCursor& cursor_;
  data::Settings settings_;
  platform::Help& help_;
  QWidget* mainWindow_;
  std::function<void()> previousDataChanged_;
  RecordTableModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  bool firstActivation_ = true;
  bool syncing_ = false;
  bool placementSaved_ = false;
};

// The name other parts of the program may know the window by.
using TAddressBrowse = TAddressBrowseForm;

}  // namespace mainwindow
