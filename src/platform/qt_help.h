// The help window: the pages of a help folder in a browser, with a contents
// list (the index's pages in order) and a search that lists the pages holding
// every word typed.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/help.h"

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

namespace platform {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(const QString& folder, QWidget* parent = nullptr);

  // Shows a page of the folder; the contents page when it does not exist.
  void showPage(const QString& page);
  void showContentsTab();
  void showSearchTab();
  // Runs the search box's text and lists the hits.
  void runSearch();

  QTextBrowser* browser() const { return browser_; }
  QLineEdit* searchBox() const { return searchBox_; }
  QListWidget* searchResults() const { return results_; }
  QListWidget* contentsList() const { return contents_; }
  // The page shown now (file name within the folder).
  QString currentPage() const;

 private:
  QString folder_;
  HelpIndex index_;
  QTabWidget* tabs_ = nullptr;
  QListWidget* contents_ = nullptr;
  QLineEdit* searchBox_ = nullptr;
  QListWidget* results_ = nullptr;
  QTextBrowser* browser_ = nullptr;
};

class QtHelp : public Help {
 public:
  // folder: where the pages and index.txt are (the program passes
  // shareFolder() + "help"). parent: the window help normally belongs to.
  explicit QtHelp(QString folder, QWidget* parent = nullptr);
  ~QtHelp() override;

  void showContext(int context) override;
  void showContents() override;
  void showSearch() override;
  void showHowToUse() override;
  void setOwnerWindow(QWidget* owner) override;

  // The window, once it was shown (for tests).
  HelpWindow* window() const { return window_; }

 private:
  HelpWindow* raise();

  QString folder_;
  QPointer<QWidget> parent_;
  QPointer<HelpWindow> window_;
};

}  // namespace platform
