// Typed access to the settings file. Logical values are stored as 1 and 0
// and read as true for any number but 0; numbers are decimal, or hexadecimal
// with a leading 0x. A missing key, or a value that is not a number where a
// number is asked for, reads as the caller's default.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "data/ini_file.h"

namespace data {

class Settings {
 public:
  using KeyValue = IniFile::KeyValue;

  // The settings file at path; nothing is read until asked.
  explicit Settings(QString path) : ini_(std::move(path)) {}
  // The program's own settings file (settingsFilePath()).
  static Settings program();

  const QString& path() const { return ini_.path(); }

  QString readString(const QString& section, const QString& key,
                     const QString& defaultValue = QString()) const;
  bool readBool(const QString& section, const QString& key, bool defaultValue) const;
  int readInt(const QString& section, const QString& key, int defaultValue) const;
  bool hasKey(const QString& section, const QString& key) const;
  QList<KeyValue> readSection(const QString& section) const { return ini_.readSection(section); }

  // False when the file could not be written or cannot hold the text;
  // lastError() says why.
  bool writeString(const QString& section, const QString& key, const QString& value);
  bool writeBool(const QString& section, const QString& key, bool value);
  bool writeInt(const QString& section, const QString& key, int value);
  // Several keys of one section in one rewrite of the file.
  bool writeValues(const QString& section, const QList<KeyValue>& values);
  bool removeKey(const QString& section, const QString& key);
  bool removeSection(const QString& section);
  QString lastError() const { return ini_.error(); }

  IniFile& ini() { return ini_; }

 private:
  IniFile ini_;
};

// A settings number: decimal, or hexadecimal after 0x, with an optional
// sign and blanks around it. False when the text is anything else.
bool parseSettingsNumber(const QString& text, int* value);

}  // namespace data
