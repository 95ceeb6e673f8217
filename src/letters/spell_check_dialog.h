// TSpellCheckDialog ("Spell Check"): walks the letter being designed word
// by word and stops at each word the spelling engine does not know, with
// its suggestions: Replace, Skip Word, Add Word (to the user's dictionary
// quillpu.dct, created in the program folder when missing) or Cancel. At
// the end of the letter it says "Spell check complete" and closes.
#pragma once

#include <QDialog>
#include <memory>

#include "letters/spell_walk.h"
#include "platform/spell_engine.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace platform {
class Help;
class Ui;
}  // namespace platform

namespace letters {

inline constexpr int kSpellCheckHelpContext = 1087;

class TSpellCheckDialog : public QDialog {
  Q_OBJECT

 public:
  // editor: the designer's; programFolder holds quillp.dct (with its .aff)
  // and the user dictionary.
  TSpellCheckDialog(QTextEdit* editor, const QString& programFolder, platform::Ui& ui,
                    platform::Help* help, QWidget* parent = nullptr);
  ~TSpellCheckDialog() override;

  // The commands, as the buttons give them.
  void ReplaceClick();
  void GetNextWordButtonClick();
  void AddbuttonClick();
  // Takes the next unknown word, or ends the check.
  void CheckNextWord();

  bool addEnabled() const;
  QString word() const;
  QString replaceWith() const;
  QStringList suggestions() const;
  bool completed() const { return completed_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QTextEdit* editor_;
  platform::Ui& ui_;
  platform::SpellEngine engine_;
  std::unique_ptr<SpellWalk> walk_;
  bool activated_ = false;
  bool completed_ = false;

  QLineEdit* word_ = nullptr;
  QLineEdit* replaceAs_ = nullptr;
  QListWidget* wordList_ = nullptr;
  QPushButton* replace_ = nullptr;
  QPushButton* skip_ = nullptr;
  QPushButton* add_ = nullptr;
};

}  // namespace letters
