// The main window: owns the open address file for the whole run, shows one
// record at a time, and runs every other window as a modal dialog over it.
#pragma once

#include <QMainWindow>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <functional>

#include "data/apollo.h"
#include "data/filter_values.h"
#include "data/new_file_widths.h"
#include "data/record_cursor.h"
#include "data/settings.h"
#include "data/tag_id.h"
#include "mainwindow/preferences.h"
#include "mainwindow/record_adder.h"
#include "mainwindow/record_commands.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace platform {
class Help;
class Printers;
class Ui;
}  // namespace platform

namespace mainwindow {

class RecordView;

// What the window needs from its surroundings; tests hand it doubles.
struct MainWindowServices {
  platform::Ui* ui = nullptr;
  platform::Printers* printers = nullptr;
  platform::Help* help = nullptr;
  QString programFolder;  // ends in "/"
  QString shareFolder;    // program data shipped with the program, ends in "/"
};

inline constexpr int kMainHelpContext = 1029;

class TAddressMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TAddressMain(const MainWindowServices& services, QWidget* parent = nullptr);
  ~TAddressMain() override;

  // The first activation's work; runs once, from the first show.
  void firstActivation();

  bool openQpwDbf(const QString& path);
  void onOpenQpwFile(bool opened);
  QString databasePath() const;
  QString currentPath() const { return currentPath_; }
  void setButtons();
  void updateFilterStatus();
  void setExtraFields(bool visible);
  void setOrderTo(const QString& name);
  void setCurrentOrder(const QString& tag);
  QString currentOrderTag() const { return currentOrderTag_; }
  void updateMenuMruList();

  // Handlers of the buttons and menus.
  void addButtonClick();
  void editButtonClick();
  bool saveButtonClick();
  void cancelButtonClick();
  void deleteButtonClick();
  void cloneClick();
  void recordFirstClick();
  void recordPrevClick();
  void recordNextClick();
  void recordLastClick();
  void openFileMenuClick();
  void newFileMenuClick();
  void dateLabelClick();
  // "Dial Phone &1" (which 1) and "Dial Phone &2" (which 2).
  void dialButtonClick(int which);

  // The file and its objects, lent to dialogs.
  data::RecordCursor& tableQPW() { return tableQPW_; }
  data::Apollo& apollo1() { return apollo1_; }
  data::EngineSettings& apolloEnv1() { return apolloEnv1_; }
  data::Filter& filter() { return filter_; }
  const QString& globalTagId() const { return globalTagId_; }
  // A new tag identifier untags every record at once (kept in the settings
  // file by whoever changes it).
  void setGlobalTagId(const QString& id) { globalTagId_ = id; }
  // The identifier as stored, or kept for the run when it cannot be stored.
  data::RunTagId& runTagId() { return runTagId_; }
  // The preferences the record view follows; LoadPreferences after a change.
  const Preferences& preferences() const { return prefs_; }
  void loadPreferences();
  // Whether the memo search holds a match, so that Find Next shows.
  void setMemoSearchFound(bool found) { memoSearchFound_ = found; }
  bool memoSearchFound() const { return memoSearchFound_; }
  bool indexValid() const { return indexValid_; }
  bool trackTableEvents() const { return trackTableEvents_; }
  void setTrackTableEvents(bool on) { trackTableEvents_ = on; }
  RecordView* recordView() const { return view_; }
  data::Settings settings() const;
  const MainWindowServices& services() const { return services_; }

  // Extension points for the dialogs other parts of the program add: the
  // entry is enabled by setButtons' rules from then on.
  QAction* action(const QString& name) const { return actions_.value(name); }
  QPushButton* button(const QString& name) const { return buttons_.value(name); }
  void makeAvailable(const QString& name, std::function<void()> run);

  // Dialogs that other classes provide; each returns false on Cancel.
  std::function<bool(QString* name, data::NewFileWidths* widths)> newDatabaseDialog;
  std::function<bool(QString* storedDate)> dateDialog;
  NewRecordDialog newRecordDialog;

  // Let tests and the dialogs of later parts of the program run an entry.
  void trigger(const QString& name);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenus();
  void buildButtons(QWidget* top, QWidget* bottom);
  QAction* addAction(QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& key = {});
  QPushButton* addButton(QWidget* bar, const QString& name, const QString& caption,
                         const QString& hint);
  void setAvailable(const QString& name, bool available);
  void enable(const QString& name, bool on);
  void showControl(const QString& name, bool on);
  void connectCursorEvents();
  void dataChange();
  void applyFilter();
  bool handleKey(QKeyEvent* key);
  bool editing() const;
  bool hasRecord() const;
  QString orderName() const;
  void mruItemClick(const QString& path);

  MainWindowServices services_;
  data::RunTagId runTagId_{*services_.ui};
  data::EngineSettings apolloEnv1_;
  data::RecordCursor tableQPW_;
  data::Apollo apollo1_;
  data::RecordCursor tableCreate_;
  data::Apollo apolloCreate_;
  data::Filter filter_;
  Preferences prefs_;
  QString globalTagId_;
  QString currentPath_;
  QString currentOrderTag_;
  bool indexValid_ = false;
  bool trackTableEvents_ = true;
  bool firstActivation_ = true;
  bool memoSearchFound_ = false;
  RecordCommands commands_;

  RecordView* view_ = nullptr;
  QLabel* noData_ = nullptr;
  QLabel* orderStatus_ = nullptr;
  QLabel* filterStatus_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* sortMenu_ = nullptr;
  QAction* startOfMru_ = nullptr;
  QList<QAction*> mruActions_;
  QMap<QString, QAction*> actions_;
  QMap<QString, QPushButton*> buttons_;
  QMap<QString, QAction*> sortActions_;
  QSet<QString> notYet_;  // entries whose windows are not in the program yet
  QMap<QString, std::function<void()>> runs_;
};

}  // namespace mainwindow
