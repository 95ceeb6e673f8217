// The settings file: an INI text file of [sections] and key=value lines in
// Windows-1252. Section and key names match without regard to case. A change
// touches only the line it concerns: every other section, key, comment,
// blank line and line ending stays byte for byte as it was. Writes go
// through a temporary file renamed over the old one, so a crash leaves
// either the old file or the new one.
//
// Every window asks for its own values, many of them at start-up, so the
// file is read and indexed once and kept; it is read again only when its
// size, modification time or inode say it changed on disk, or when it had
// changed within a second or two of being read (a rewrite in the same tick of
// the file system's clock keeps the time). The program's own writes put what
// they wrote in its place, so no read follows them.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace data {

class IniFile {
 public:
  using KeyValue = QPair<QString, QString>;

  explicit IniFile(QString path) : path_(std::move(path)) {}
  const QString& path() const { return path_; }

  // The value of key in section, without blanks around it. False when the
  // file, the section or the key is missing (value untouched then).
  bool read(const QString& section, const QString& key, QString* value) const;
  // Every key=value of a section in file order (first spelling of a key wins).
  QList<KeyValue> readSection(const QString& section) const;
  QStringList sectionNames() const;
  bool hasSection(const QString& section) const;

  // Sets key in section, adding the key at the end of its section or the
  // section at the end of the file. Refuses (false, error()) a character
  // Windows-1252 cannot hold, a line break, a section name with "]", a key
  // with "=" and a file that cannot be written.
  bool write(const QString& section, const QString& key, const QString& value);
  // Several keys of one section in one rewrite.
  bool write(const QString& section, const QList<KeyValue>& values);
  // Removes a key, or a whole section with its lines. Missing ones are fine.
  bool removeKey(const QString& section, const QString& key);
  bool removeSection(const QString& section);

  // Why the last write failed; empty after a success.
  const QString& error() const { return error_; }

  // How many times this process has read a settings file from disk: what
  // tells a test that lookups are answered from memory.
  static std::uint64_t diskReads();

 private:
  QString path_;
  QString error_;
};

}  // namespace data
