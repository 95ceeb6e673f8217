// Help: context numbers to pages, the search, the window and the double.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "platform/help.h"
#include "platform/qt_help.h"
#include "platform/recording_help.h"

namespace platform {
namespace {

// ASSERT inside a void helper returns only from the helper, so a failed open is recorded but the
// caller goes on with the file missing.
void writeText(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// Builds a small help folder: an index with three usable entries and four pages, one of which
// (howto.html) the index does not list.
class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lines cover several cases: a '#' comment, a '-' entry with no number, an entry padded
    // with spaces and ending in CRLF, and a malformed line; IndexMapsContextNumbersToPages expects
    // exactly three entries to survive.
    writeText(dir_.filePath("index.txt"),
              "# pages\n"
              "- contents.html Contents\n"
              "1029 main.html The main window\n"
              "  2099   delete.html   Deleting records  \r\n"
              "bad line.html\n");
    writeText(dir_.filePath("contents.html"),
              "<html><head><title>Contents</title></head><body>All pages</body></html>");
    writeText(dir_.filePath("main.html"),
              "<html><head><title>Main</title></head><body><p>The main window shows "
              "one <b>record</b> at a time.</p></body></html>");
    writeText(dir_.filePath("delete.html"),
              "<html><head><title>Delete</title></head><body>Deleting a record marks it"
              " &amp; hides it.</body></html>");
    // howto.html is left out of the index; it is reached through showHowToUse, and an empty search
    // still finds it.
    writeText(dir_.filePath("howto.html"),
              "<html><head><title>How to use help</title></head><body>Click a page.</body></html>");
  }
  QTemporaryDir dir_;
};

TEST_F(HelpTest, IndexMapsContextNumbersToPages) {
  const HelpIndex index = HelpIndex::load(dir_.path());
  EXPECT_EQ(index.entries().size(), 3);
  EXPECT_EQ(index.pageFor(1029), "main.html");
  EXPECT_EQ(index.pageFor(2099), "delete.html");
  EXPECT_EQ(index.titleOf("delete.html"), "Deleting records");
  // Numbers missing from the index, and negative ones, give an empty page name rather than a
  // fallback page.
  EXPECT_EQ(index.pageFor(4242), "");
  EXPECT_EQ(index.pageFor(-1), "");
}

TEST_F(HelpTest, SearchFindsPagesHoldingEveryWord) {
  auto pages = [&](const QString& query) {
    QStringList out;
    for (const HelpHit& hit : searchHelp(dir_.path(), query)) out.append(hit.page);
    return out;
  };
  // Matching ignores case; the list comparison depends on order, and delete.html is expected
  // first.
  EXPECT_EQ(pages("RECORD"), (QStringList{"delete.html", "main.html"}));
  // Every word must appear in a page: delete.html holds "record" but not "window", so only
  // main.html is left.
  EXPECT_EQ(pages("record window"), QStringList{"main.html"});
  EXPECT_EQ(pages("&"), QStringList{"delete.html"});  // entities are decoded
  // "title" appears only as a tag name, so tags and the head are not searched.
  EXPECT_EQ(pages("title"), QStringList{});           // the head is not text
  EXPECT_EQ(pages("nothing-like-this"), QStringList{});
  // An empty query returns every page in the folder, including howto.html, which the index does
  // not list.
  EXPECT_EQ(pages("").size(), 4);
  // A hit's title is the index title, "Deleting records", not the page's <title> of "Delete".
  EXPECT_EQ(searchHelp(dir_.path(), "record").first().title, "Deleting records");
}

TEST_F(HelpTest, WindowOpensThePageOfAContext) {
  QtHelp help(dir_.path());
  help.showContext(1029);
  ASSERT_NE(help.window(), nullptr);
  EXPECT_EQ(help.window()->currentPage(), "main.html");
  // The browser strips the markup, so "one <b>record</b> at a time" reads as plain text.
  EXPECT_TRUE(help.window()->browser()->toPlainText().contains("one record at a time"));
  // 777 is not in the index, so the window falls back to contents.html.
  help.showContext(777);
  EXPECT_EQ(help.window()->currentPage(), "contents.html");
  help.showHowToUse();
  EXPECT_EQ(help.window()->currentPage(), "howto.html");
  help.showSearch();
  // With the search box empty, showSearch lists all four pages, as an empty query does in
  // searchHelp.
  EXPECT_EQ(help.window()->searchResults()->count(), 4);
  help.window()->searchBox()->setText("hides");
  help.window()->runSearch();
  ASSERT_EQ(help.window()->searchResults()->count(), 1);
  EXPECT_EQ(help.window()->searchResults()->item(0)->text(), "Deleting records");
  // The contents list holds the three index entries only, not howto.html.
  EXPECT_EQ(help.window()->contentsList()->count(), 3);
}

TEST(ShippedHelpTest, IndexAndPagesExist) {
  const QString folder = QStringLiteral(QP_SOURCE_DIR "/help");
  const HelpIndex index = HelpIndex::load(folder);
  EXPECT_EQ(index.titleOf("contents.html"), "Contents");
  for (const HelpIndex::Entry& e : index.entries())
    EXPECT_TRUE(QFile::exists(folder + "/" + e.page)) << e.page.toStdString();
  EXPECT_TRUE(QFile::exists(folder + "/howto.html"));
  EXPECT_FALSE(searchHelp(folder, "Back Forward").isEmpty());
}

// Every page the program ships is listed in the index (so the contents and
// the search reach it), and every link of every page leads to a page that is
// there, whatever window a reader started from.
TEST(ShippedHelpTest, EveryPageIsListedAndEveryLinkResolves) {
  const QString folder = QStringLiteral(QP_SOURCE_DIR "/help");
  const HelpIndex index = HelpIndex::load(folder);
  QSet<QString> listed;
  for (const HelpIndex::Entry& e : index.entries()) listed.insert(e.page);
  const QStringList pages = QDir(folder).entryList({"*.html"}, QDir::Files);
  ASSERT_FALSE(pages.isEmpty());
  // The pattern ignores case, allows spaces around '=', and is static, so it is compiled once.
  static const QRegularExpression href(QStringLiteral("href\\s*=\\s*\"([^\"]*)\""),
                                       QRegularExpression::CaseInsensitiveOption);
  for (const QString& page : pages) {
    EXPECT_TRUE(listed.contains(page)) << page.toStdString() << " is not in index.txt";
    QFile f(folder + "/" + page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains("<title>")) << page.toStdString();
    for (auto it = href.globalMatch(html); it.hasNext();) {
      // The part before '#' is the file: "delete.html#top" gives "delete.html", while "#top" gives
      // "" and is skipped below.
      const QString target = it.next().captured(1).section('#', 0, 0);
      if (target.isEmpty()) continue;  // a place on the same page
      EXPECT_TRUE(QFile::exists(folder + "/" + target))
          << page.toStdString() << " links to " << target.toStdString();
    }
  }
}

TEST(RecordingHelpTest, RecordsEveryCall) {
  RecordingHelp help;
  // The calls go through the Help base reference, so the check covers RecordingHelp's overrides as
  // they are reached through the interface.
  Help& h = help;
  h.showContext(1029);
  h.showContents();
  h.showSearch();
  h.showHowToUse();
  // Each kind of call is recorded as one string, in the order the calls were made.
  EXPECT_EQ(help.calls, (QStringList{"context 1029", "contents", "search", "howto"}));
}

}  // namespace
}  // namespace platform
