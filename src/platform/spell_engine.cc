// SpellEngine: see spell_engine.h.
#include "platform/spell_engine.h"

#include <hunspell/hunspell.hxx>

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace platform {

SpellEngine::SpellEngine() = default;

SpellEngine::~SpellEngine() {
  close();
}

bool SpellEngine::openMain(const QString& dctPath) {
  // The earlier dictionary is dropped first, so a failed open leaves none and isCorrect then
  // accepts every word.
  hunspell_.reset();
  const QFileInfo dct(dctPath);
  // Only the last suffix is swapped: "/d/quillp.dct" gives "/d/quillp.aff", and "a.b.dct" gives
  // "a.b.aff".
  const QString aff =
      dct.path() + QLatin1Char('/') + dct.completeBaseName() + QStringLiteral(".aff");
  if (!dct.isFile() || !QFileInfo(aff).isFile()) return false;
  const QByteArray affName = QFile::encodeName(aff);
  const QByteArray dctName = QFile::encodeName(dctPath);
  hunspell_ = std::make_unique<Hunspell>(affName.constData(), dctName.constData());
  const std::string encoding = hunspell_->get_dict_encoding();
  // Any other encoding reported by the dictionary makes encode and decode use Latin-1.
  utf8_ = encoding == "UTF-8" || encoding == "utf-8";
  return true;
}

int SpellEngine::openUser(const QString& path) {
  // The path is cleared first, so a failed open leaves no user dictionary and addWord refuses.
  userPath_.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString word = in.readLine().trimmed();
    // The words go only into the open hunspell session. openMain must therefore come first, or
    // they are not accepted.
    if (!word.isEmpty()) addToSession(word);
  }
  userPath_ = path;
  return 0;
}

int SpellEngine::createUser(const QString& path) {
  userPath_.clear();
  QFile file(path);
  // Truncate empties any file that already exists at path.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
  file.close();
  userPath_ = path;
  return 0;
}

bool SpellEngine::isCorrect(const QString& word) const {
  if (!hunspell_) return true;
  return hunspell_->spell(encode(word));
}

QStringList SpellEngine::suggest(const QString& word, int max) const {
  QStringList out;
  if (!hunspell_) return out;
  for (const std::string& s : hunspell_->suggest(encode(word))) {
    // The check comes before appending, so at most max words are returned, and a max of 0 or less
    // gives none.
    if (out.size() >= max) break;
    out << decode(s);
  }
  return out;
}

bool SpellEngine::addWord(const QString& word) {
  const QString w = word.trimmed();
  // The file holds one word per line, so a word containing '\n' would read back as two.
  if (userPath_.isEmpty() || w.isEmpty() || w.contains(QLatin1Char('\n'))) return false;
  QFile file(userPath_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return false;
  const QByteArray line = w.toUtf8() + '\n';
  // After a short write the word is not added to the session.
  if (file.write(line) != line.size()) return false;
  addToSession(w);
  return true;
}

void SpellEngine::close() {
  hunspell_.reset();
  userPath_.clear();
}

bool SpellEngine::addToSession(const QString& word) {
  return hunspell_ && hunspell_->add(encode(word)) == 0;
}

std::string SpellEngine::encode(const QString& word) const {
  // toLatin1 turns characters outside Latin-1 into '?'.
  return utf8_ ? word.toStdString() : word.toLatin1().toStdString();
}

QString SpellEngine::decode(const std::string& word) const {
  return utf8_ ? QString::fromStdString(word) : QString::fromLatin1(word.data(), int(word.size()));
}

}  // namespace platform
