// Spelling: the main dictionary placed in the program folder whenever it is
// missing, the engine with its user dictionary, and the walk through a
// letter's words that passes over merge markers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include "data/spelling_dictionary.h"
#include "letters/spell_walk.h"
#include "platform/spell_engine.h"

namespace letters {
namespace {

// The ASSERT returns only from this helper, but it still marks the current test as failed.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  // A missing file reads as an empty array, so comparing two absent files gives equal results.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A tiny hunspell dictionary: its words and no affix rules.
void writeDictionary(const QString& base, const QStringList& words) {
  writeFile(base + ".aff", "SET UTF-8\nTRY abcdefghijklmnopqrstuvwxyz\n");
  // For {"dear", "friend"} this writes "2\ndear\nfriend\n" to the .dic file.
  writeFile(base + ".dic",
            QString::number(words.size()).toUtf8() + "\n" + words.join('\n').toUtf8() + "\n");
}

TEST(MainDictionary, PlacedWhenMissingAndLeftWhenThere) {
  QTemporaryDir dir;
  const QString home = dir.path() + "/home/";
  QDir().mkpath(home);
  writeDictionary(dir.path() + "/en", {"dear", "friend"});
  // The sources are tried in order. The first names no file, so the second source and the .dic
  // beside it are the ones copied.
  const QStringList sources = {dir.path() + "/missing.aff", dir.path() + "/en.aff"};

  ASSERT_TRUE(data::placeMainDictionary(home, sources));
  EXPECT_EQ(readFile(home + "quillp.dct"), readFile(dir.path() + "/en.dic"));
  EXPECT_EQ(readFile(home + "quillp.aff"), readFile(dir.path() + "/en.aff"));

  // A user's own main dictionary is never replaced.
  writeFile(home + "quillp.dct", "1\nmine\n");
  // quillp.dct is already there with its pair complete, so it is kept.
  ASSERT_TRUE(data::placeMainDictionary(home, sources));
  EXPECT_EQ(readFile(home + "quillp.dct"), "1\nmine\n");

  // Half a pair is made whole again.
  QFile::remove(home + "quillp.aff");
  // With quillp.aff gone, both files are written again, so "mine" is replaced by the source's word
  // list.
  ASSERT_TRUE(data::placeMainDictionary(home, sources));
  EXPECT_EQ(readFile(home + "quillp.dct"), readFile(dir.path() + "/en.dic"));

  QTemporaryDir empty;
  // When no source exists the call returns false and creates nothing.
  EXPECT_FALSE(data::placeMainDictionary(empty.path() + "/", {dir.path() + "/missing.aff"}));
  EXPECT_FALSE(QFile::exists(empty.path() + "/quillp.dct"));
}

class SpellEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    writeDictionary(dir.path() + "/quillp", {"dear", "friend", "letter", "the", "your"});
    // The engine opens the main dictionary by its .dct name, and quillp.aff stays beside it under
    // the same base name.
    QFile::rename(dir.path() + "/quillp.dic", dir.path() + "/quillp.dct");
    ASSERT_TRUE(engine.openMain(dir.path() + "/quillp.dct"));
  }
  QTemporaryDir dir;
  platform::SpellEngine engine;
};

TEST_F(SpellEngineTest, UserDictionaryCreatedAddedToAndReadBack) {
  EXPECT_TRUE(engine.isCorrect("friend"));
  EXPECT_FALSE(engine.isCorrect("frend"));
  EXPECT_TRUE(engine.suggest("frend").contains("friend"));
  // However many words match, at most kDefaultSuggestions are returned.
  EXPECT_LE(engine.suggest("e").size(), platform::SpellEngine::kDefaultSuggestions);

  const QString user = dir.path() + "/quillpu.dct";
  // openUser returns -1 for a missing file. Without an open user dictionary, addWord is refused.
  EXPECT_EQ(engine.openUser(user), -1);
  EXPECT_FALSE(engine.addWord("Quillpost"));
  // createUser returns 0 on success. Each added word is then appended to the file as its own line.
  ASSERT_EQ(engine.createUser(user), 0);
  ASSERT_TRUE(engine.addWord("Quillpost"));
  EXPECT_TRUE(engine.isCorrect("Quillpost"));
  EXPECT_EQ(readFile(user), "Quillpost\n");

  // A second engine knows the word only after opening the same file, which shows the word was
  // written to disk.
  platform::SpellEngine again;
  ASSERT_TRUE(again.openMain(dir.path() + "/quillp.dct"));
  EXPECT_FALSE(again.isCorrect("Quillpost"));
  ASSERT_EQ(again.openUser(user), 0);
  EXPECT_TRUE(again.isCorrect("Quillpost"));
}

TEST_F(SpellEngineTest, UserDictionaryThatCannotBeCreated) {
  // Creation in a folder that does not exist returns -1, leaves userHandle at -1 and makes addWord
  // fail.
  EXPECT_EQ(engine.createUser(dir.path() + "/no/such/folder/quillpu.dct"), -1);
  EXPECT_EQ(engine.userHandle(), -1);
  EXPECT_FALSE(engine.addWord("word"));
}

TEST_F(SpellEngineTest, MissingMainDictionaryIsRefused) {
  platform::SpellEngine none;
  EXPECT_FALSE(none.openMain(dir.path() + "/absent.dct"));
  EXPECT_FALSE(none.mainOpen());
}

TEST_F(SpellEngineTest, WalkStopsAtEachUnknownWordAndPassesOverMarkers) {
  QTextDocument doc;
  // Bracketed markers are passed over, including the one at the start of the second line. "221B"
  // is not a stop, while "don't" is one because the dictionary does not hold it.
  doc.setPlainText("Dear [Full Name], your lettr\n[Name and Address] the frend 221B don't");
  SpellWalk walk(doc, engine);
  int start = -1;
  QString word;
  QStringList found;
  QList<int> starts;
  while (walk.nextMisspelt(&start, &word)) {
    found << word;
    starts << start;
  }
  EXPECT_EQ(found, (QStringList{"lettr", "frend", "don't"}));
  // Each start is the word's character offset in the document's plain text.
  EXPECT_EQ(starts[0], doc.toPlainText().indexOf("lettr"));
  EXPECT_EQ(starts[1], doc.toPlainText().indexOf("frend"));

  walk.restart();
  // After restart the walk begins again from the top of the document.
  ASSERT_TRUE(walk.nextMisspelt(&start, &word));
  EXPECT_EQ(word, "lettr");
}

TEST_F(SpellEngineTest, CleanLetterHasNoStop) {
  QTextDocument doc;
  doc.setPlainText("Dear friend,\n\nyour letter [Zip]");
  SpellWalk walk(doc, engine);
  int start = 0;
  QString word;
  EXPECT_FALSE(walk.nextMisspelt(&start, &word));
}

}  // namespace
}  // namespace letters
