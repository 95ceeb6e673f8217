// SpellEngine: the spelling checker the letter designer asks, hunspell with
// the program's main dictionary (a hunspell .aff/.dic pair kept as
// quillp.aff and quillp.dct) and the user's own dictionary (a text file,
// one word per line, that Add Word appends to).
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

namespace platform {

class SpellEngine {
 public:
  // How many suggestions suggest() gives at most unless told otherwise.
  static constexpr int kDefaultSuggestions = 10;

  SpellEngine();
  ~SpellEngine();
  SpellEngine(const SpellEngine&) = delete;
  SpellEngine& operator=(const SpellEngine&) = delete;

  // The main dictionary: dctPath with its .aff beside it (same name, .aff).
  // False when either file is missing or unreadable.
  bool openMain(const QString& dctPath);
  bool mainOpen() const { return bool(hunspell_); }

  // The user dictionary at path: its words are accepted from now on.
  // Returns a handle (0), or -1 when the file cannot be read.
  int openUser(const QString& path);
  // Creates an empty user dictionary at path; a handle (0) or -1.
  int createUser(const QString& path);
  int userHandle() const { return userPath_.isEmpty() ? -1 : 0; }

  // Whether the main or the user dictionary holds the word. Without a main
  // dictionary every word is accepted.
  bool isCorrect(const QString& word) const;
  // Up to max suggestions, best first.
  QStringList suggest(const QString& word, int max = kDefaultSuggestions) const;
  // Adds word to the user dictionary (the file and this session); false
  // when there is none or the file cannot be written.
  bool addWord(const QString& word);

  void close();

 private:
  std::string encode(const QString& word) const;
  QString decode(const std::string& word) const;
  bool addToSession(const QString& word);

  std::unique_ptr<Hunspell> hunspell_;
  bool utf8_ = true;
  QString userPath_;
};

}  // namespace platform
