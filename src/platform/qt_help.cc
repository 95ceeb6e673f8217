/*
 * Shows HTML help pages from one folder in a window with a Contents tab and a Search tab beside a
 * text browser. Every list item carries its page's file name under kPageRole, and clicking or
 * activating an item sends that name to showPage, which loads it into the browser. QtHelp creates
 * at most one HelpWindow, and only when help is first asked for. raise() parents that window to
 * whatever dialog is modal at the time, or else to the owner window. Each show method calls
 * raise() first and then picks a tab and a page.
 */
#include "platform/qt_help.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform {

namespace {
// Item data slot that holds a page's file name relative to the folder; the Contents list, the
// search results and the open lambda all read it here.
constexpr int kPageRole = Qt::UserRole;
}

HelpWindow::HelpWindow(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(folder), index_(HelpIndex::load(folder)) {
  setWindowTitle(QStringLiteral("Quillpost Help"));
  setObjectName(QStringLiteral("HelpWindow"));

  auto* contentsButton = new QPushButton(QStringLiteral("&Contents"), this);
  auto* searchButton = new QPushButton(QStringLiteral("&Search"), this);
  auto* backButton = new QPushButton(QStringLiteral("&Back"), this);
  auto* forwardButton = new QPushButton(QStringLiteral("&Forward"), this);
  contentsButton->setWhatsThis(
      QStringLiteral("Shows the list of every help page and opens the first one."));
  searchButton->setWhatsThis(QStringLiteral("Shows the search, where you find pages by words."));
  backButton->setWhatsThis(QStringLiteral("Goes back to the page you read before this one."));
  forwardButton->setWhatsThis(QStringLiteral("Goes forward again to the page you left with Back."));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {contentsButton, searchButton, backButton, forwardButton})
    buttons->addWidget(b);
  buttons->addStretch();

  contents_ = new QListWidget;
  contents_->setWhatsThis(QStringLiteral("Every help page. Click one to read it."));
  // The contents page first, then the index's pages in its order.
  QStringList listed;
  // Skips pages already listed and pages whose file is missing, so every item opens a real file;
  // an item with no title shows its file name instead.
  auto addPage = [&](const QString& page, const QString& title) {
    if (listed.contains(page) || !QFileInfo::exists(QDir(folder_).filePath(page))) return;
    listed.append(page);
    auto* item = new QListWidgetItem(title.isEmpty() ? page : title, contents_);
    item->setData(kPageRole, page);
  };
  // The contents page goes first even when the index also lists it, because the duplicate check
  // then drops its later entry.
  addPage(kHelpContentsPage, index_.titleOf(kHelpContentsPage));
  for (const HelpIndex::Entry& e : index_.entries()) addPage(e.page, e.title);

  searchBox_ = new QLineEdit;
  searchBox_->setPlaceholderText(QStringLiteral("Words to find"));
  searchBox_->setWhatsThis(QStringLiteral(
      "Type the words you are looking for, then press Enter. Pages holding every word are "
      "listed below; capitals do not matter."));
  auto* findButton = new QPushButton(QStringLiteral("&Find"));
  findButton->setWhatsThis(QStringLiteral("Lists the pages that hold every word typed beside."));
  results_ = new QListWidget;
  results_->setWhatsThis(QStringLiteral("The pages found. Click one to read it."));
  auto* searchPane = new QWidget;
  auto* searchLayout = new QVBoxLayout(searchPane);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(searchBox_);
  searchRow->addWidget(findButton);
  searchLayout->addLayout(searchRow);
  searchLayout->addWidget(results_);

  tabs_ = new QTabWidget;
  tabs_->setWhatsThis(QStringLiteral(
      "Contents lists every page; Search finds the pages that hold the words you type."));
  tabs_->addTab(contents_, QStringLiteral("Contents"));
  tabs_->addTab(searchPane, QStringLiteral("Search"));

  browser_ = new QTextBrowser;
  browser_->setWhatsThis(
      QStringLiteral("The help page. Click an underlined link to open the page it names."));
  // Relative links in a page resolve inside the help folder, and links to other schemes open
  // outside the window.
  browser_->setSearchPaths({folder_});
  browser_->setOpenExternalLinks(true);

  auto* splitter = new QSplitter;
  splitter->addWidget(tabs_);
  splitter->addWidget(browser_);
  // Extra width goes to the page rather than to the tabs.
  splitter->setStretchFactor(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(splitter);
  resize(820, 560);

  // Wiring both clicked and activated lets a single click and the keyboard's activation each open
  // a page.
  auto open = [this](QListWidgetItem* item) {
    if (item) showPage(item->data(kPageRole).toString());
  };
  connect(contents_, &QListWidget::itemActivated, this, open);
  connect(contents_, &QListWidget::itemClicked, this, open);
  connect(results_, &QListWidget::itemActivated, this, open);
  connect(results_, &QListWidget::itemClicked, this, open);
  connect(searchBox_, &QLineEdit::returnPressed, this, &HelpWindow::runSearch);
  connect(findButton, &QPushButton::clicked, this, &HelpWindow::runSearch);
  connect(contentsButton, &QPushButton::clicked, this, [this] {
    showContentsTab();
    showPage(kHelpContentsPage);
  });
  connect(searchButton, &QPushButton::clicked, this, &HelpWindow::showSearchTab);
  connect(backButton, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forwardButton, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  // The Back and Forward buttons follow the browser's history; they start disabled because no page
  // has been shown yet.
  connect(browser_, &QTextBrowser::backwardAvailable, backButton, &QWidget::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forwardButton, &QWidget::setEnabled);
  backButton->setEnabled(false);
  forwardButton->setEnabled(false);
}

void HelpWindow::showPage(const QString& page) {
  QString path = QDir(folder_).filePath(page);
  // An empty name or a missing file falls back to the contents page. For example, a context that
  // pageFor cannot map still shows the contents instead of a blank browser.
  if (page.isEmpty() || !QFileInfo::exists(path)) path = QDir(folder_).filePath(kHelpContentsPage);
  browser_->setSource(QUrl::fromLocalFile(path));
}

void HelpWindow::showContentsTab() {
  tabs_->setCurrentIndex(0);
}

void HelpWindow::showSearchTab() {
  tabs_->setCurrentIndex(1);
  searchBox_->setFocus();
  searchBox_->selectAll();
}

void HelpWindow::runSearch() {
  results_->clear();
  const QList<HelpHit> hits = searchHelp(folder_, searchBox_->text());
  for (const HelpHit& hit : hits) {
    auto* item = new QListWidgetItem(hit.title, results_);
    item->setData(kPageRole, hit.page);
  }
  if (hits.isEmpty()) {
    auto* item = new QListWidgetItem(QStringLiteral("No page holds these words."), results_);
    // The "no page" item cannot be selected and stores no page name; if it ever reached open, its
    // empty name would show the contents page.
    item->setFlags(Qt::NoItemFlags);
  }
}

QString HelpWindow::currentPage() const {
  // Strips the folder and returns only the file name, the same form the lists store.
  return QFileInfo(browser_->source().toLocalFile()).fileName();
}

QtHelp::QtHelp(QString folder, QWidget* parent) : folder_(std::move(folder)), parent_(parent) {}

QtHelp::~QtHelp() {
  // Deleting the window also removes it from any parent that currently holds it.
  delete window_.data();
}

HelpWindow* QtHelp::raise() {
  // While a dialog is modal every other window is blocked, so help asked for
  // from a dialog belongs to that dialog (and closes with it).
  QWidget* owner = QApplication::activeModalWidget();
  // Outside a modal dialog, help belongs to the owner window given by the constructor or
  // setOwnerWindow.
  if (!owner) owner = parent_;
  if (!window_) {
    window_ = new HelpWindow(folder_, owner);
  } else if (window_->parentWidget() != owner) {
    // setParent hides the widget and can move it, so the geometry is saved and put back; the
    // show() below then makes it visible again.
    const QRect geometry = window_->geometry();
    window_->setParent(owner, Qt::Window);
    window_->setGeometry(geometry);
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
  return window_;
}

void QtHelp::setOwnerWindow(QWidget* owner) {
  parent_ = owner;
  // Adopts only a window that has no parent yet, and shows it again only if it was visible,
  // because setParent hides it.
  if (window_ && !window_->parentWidget() && owner) {
    const QRect geometry = window_->geometry();
    const bool shown = window_->isVisible();
    window_->setParent(owner, Qt::Window);
    window_->setGeometry(geometry);
    if (shown) window_->show();
  }
}

void QtHelp::showContext(int context) {
  HelpWindow* w = raise();
  w->showContentsTab();
  // Loads the index again on every call, so changes to the folder's index take effect without
  // recreating the window.
  w->showPage(HelpIndex::load(folder_).pageFor(context));
}

void QtHelp::showContents() {
  HelpWindow* w = raise();
  w->showContentsTab();
  w->showPage(kHelpContentsPage);
}

void QtHelp::showSearch() {
  HelpWindow* w = raise();
  // A new window has no page yet, so the contents page is loaded beside the search results.
  if (w->browser()->source().isEmpty()) w->showPage(kHelpContentsPage);
  w->searchBox()->clear();
  w->showSearchTab();
  w->runSearch();
}

void QtHelp::showHowToUse() {
  HelpWindow* w = raise();
  w->showContentsTab();
  w->showPage(kHelpHowToPage);
}

}  // namespace platform
