// "Preferences": how new records are entered. Values filled in by
// themselves, fields carried over from the record that was current, the
// default country and the fields Tab skips, all kept in [Adding] of the
// settings file. "Ok" writes every key; "Cancel" writes nothing.
#pragma once

#include <QDialog>
#include <QList>
#include <QMap>

#include "data/settings.h"
#include "platform/help.h"
#include "platform/ui.h"

class QCheckBox;
class QLineEdit;

namespace mainwindow {

inline constexpr int kPreferencesHelpContext = 1160;
inline constexpr int kDefaultCountryMaxLength = 30;

// A check box of the dialog: its settings key, caption and "What's this?"
// text (for the skip boxes, what the skipped box holds).
struct PreferenceBox {
  const char* key;
  const char* caption;
  const char* whatsThis;
};

// The boxes of each group in the order they are shown, which with
// DefaultCountry after the first group is the order the keys are written.
const QList<PreferenceBox>& addingBoxes();
const QList<PreferenceBox>& carryBoxes();
const QList<PreferenceBox>& skipBoxes();
// All 29 keys of [Adding] in the order "Ok" writes them.
QStringList preferenceKeys();

class TPreferences : public QDialog {
  Q_OBJECT

 public:
  TPreferences(const data::Settings& settings, platform::Ui& ui, platform::Help& help,
               QWidget* parent = nullptr);

  QCheckBox* box(const QString& key) const { return boxes_.value(key); }
  QLineEdit* defaultCountry() const { return country_; }

  // Writes the 29 keys in one rewrite of the file and closes; when the file
  // cannot be written the user is told and the dialog stays open.
  void accept() override;

 private:
  // skip: the boxes' whatsThis names what the box holds.
  QWidget* group(const QString& title, const QList<PreferenceBox>& boxes, int columns, bool skip);

  data::Settings settings_;
  platform::Ui& ui_;
  platform::Help& help_;
  QMap<QString, QCheckBox*> boxes_;
  QLineEdit* country_ = nullptr;
};

}  // namespace mainwindow
