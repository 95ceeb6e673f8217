// Help: HTML pages in a folder, reached by context number. Every dialog's
// Help button names its context; unknown numbers show the contents.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace platform {

class Help {
 public:
  virtual ~Help() = default;
  // The page of a context number (the contents when it has none).
  virtual void showContext(int context) = 0;
  virtual void showContents() = 0;
  // The search, with an empty search text.
  virtual void showSearch() = 0;
  // How to use the help window itself.
  virtual void showHowToUse() = 0;
  // The window help belongs to when no dialog is up: the help window closes
  // with it, and never keeps the program running on its own.
  virtual void setOwnerWindow(QWidget* /*owner*/) {}
};

// The help folder's index.txt: one line per page, "number page.html title",
// or "- page.html title" for a page without a context number. Blank lines
// and lines starting with "#" are skipped.
class HelpIndex {
 public:
  struct Entry {
    int context = -1;  // -1: none
    QString page;
    QString title;
  };

  static HelpIndex parse(const QString& text);
  // folder/index.txt; an empty index when it is missing.
  static HelpIndex load(const QString& folder);

  // The page of a context number; empty when the index has none.
  QString pageFor(int context) const;
  // The title the index gives a page; empty when it lists none.
  QString titleOf(const QString& page) const;
  const QList<Entry>& entries() const { return entries_; }

 private:
  QList<Entry> entries_;
};

inline const QString kHelpContentsPage = QStringLiteral("contents.html");
inline const QString kHelpHowToPage = QStringLiteral("howto.html");

struct HelpHit {
  QString page;
  QString title;
};

// The words of a page as a reader sees them: the HTML without its tags,
// character references decoded, and its <title>.
struct HelpPageText {
  QString title;
  QString text;
};
HelpPageText helpPageText(const QString& html);

// Pages (*.html) of the folder whose text holds every word of query, without
// regard to case; every page for an empty query. Sorted by title, the title
// being the index's, else the page's <title>, else its file name.
QList<HelpHit> searchHelp(const QString& folder, const QString& query);

}  // namespace platform
