#include "mainwindow/tags_wiring.h"

#include <QPushButton>
#include <QVariant>

#include "mainwindow/memo_search.h"
#include "mainwindow/record_view.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/tags.h"

namespace mainwindow {

void wireTags(TAddressMain& window) {
  // Wired twice, a press on the Tagged box would toggle twice and change nothing.
  if (window.property("tagsWired").toBool()) return;
  window.setProperty("tagsWired", true);
  auto* memoSearch = new MemoSearch(window);
  window.makeAvailable("ClearTags1", [&window] { clearTags(window); });
  window.makeAvailable("mnuTagAllFilterMatches", [&window] { tagAllFilterMatches(window); });
  window.makeAvailable("SearchMemoButton", [memoSearch] { memoSearch->searchMemoButtonClick(); });
  window.makeAvailable("SearchMemoNextButton",
                       [memoSearch] { memoSearch->searchMemoNextButtonClick(); });
  // These two belong to the record view, so the window neither connects them
  // nor enables them (its state rules only show or hide them).
  for (const char* name : {"SearchMemoButton", "SearchMemoNextButton"}) {
    QPushButton* b = window.button(name);
    b->setEnabled(true);
    b->setStatusTip(b->whatsThis());
    const QString entry = name;
    QObject::connect(b, &QPushButton::clicked, &window,
                     [&window, entry] { window.trigger(entry); });
  }
  QObject::connect(window.recordView(), &RecordView::taggedPressed, &window,
                   [&window] { toggleTag(window); });
}

}  // namespace mainwindow
