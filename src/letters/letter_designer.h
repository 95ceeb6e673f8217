// TLetterDesign ("Letter Designer"): one letter in the rich-text editor with
// its description, "Insert field" for the merge markers, the File menu (RTF
// save, load and insert), the Edit menu (find, replace, spell check, page
// break) and the Settings menu (paragraph, page, word wrap, the default
// letter font). Ok ends with the result 2, Cancel with -1. DefaultLetterFont
// is the font new letters start with, kept in the settings file.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QStringList>
#include <functional>

#include "platform/page_layout.h"

class QAction;
class QComboBox;
class QLineEdit;
class QTextDocument;

namespace data {
class Settings;
}
namespace platform {
class Help;
class RichTextEditor;
class Ui;
}  // namespace platform

namespace letters {

inline constexpr int kLetterDesignHelpContext = 1086;
inline constexpr int kLetterDesignOk = 2;
inline constexpr int kLetterDesignCancel = -1;

struct DefaultLetterFont {
  QString name = QStringLiteral("Arial");
  int size = 10;
  bool bold = false;
  bool italic = false;
};
DefaultLetterFont readDefaultLetterFont(const data::Settings& settings);
bool writeDefaultLetterFont(data::Settings& settings, const DefaultLetterFont& font);
// "&Default Font: Arial, 10 pt " and ", bold", ", italic" as they apply.
QString defaultFontCaption(const DefaultLetterFont& font);

struct LetterDesignContext {
  platform::Ui* ui = nullptr;
  platform::Help* help = nullptr;
  data::Settings* settings = nullptr;
  QString programFolder;  // ends in "/": the dictionaries
  // Where a missing main dictionary is copied from
  // (data::mainDictionarySources).
  QStringList dictionarySources;
  // The letter preview over the document as it stands in the designer.
  std::function<void(const QTextDocument&, const platform::PageLayout&, QWidget*)> preview;
};

class TLetterDesign : public QDialog {
  Q_OBJECT

 public:
  explicit TLetterDesign(const LetterDesignContext& context, QWidget* parent = nullptr);
  ~TLetterDesign() override;

  // Before the designer is shown: the letter (false with a message when its
  // RTF cannot be read), its description, and whether it is a new letter
  // (which starts on the default letter font).
  bool loadLetter(const QByteArray& rtf);
  void setDescription(const QString& text);
  void setNewLetter(bool isNew) { newLetter_ = isNew; }

  QString description() const;
  QByteArray letterRtf() const;
  platform::RichTextEditor* editor() const { return WPRichText1_; }
  QComboBox* insertFieldCombo() const { return InsertFieldCombo_; }
  QAction* menuAction(const QString& objectName) const;
  const DefaultLetterFont& defaultFont() const { return font_; }

  // The commands, as the menus and buttons give them.
  void FieldClick(int index);
  void PreviewButtonClick();
  void mnuSpellClick();
  void Find1Click();
  void Replace1Click();
  void SaveasRTF1Click();
  void LoadRTF1Click();
  void InsertRTF1Click();
  void InsertPageBreak1Click();
  void Page1Click();
  void Paragraph1Click();
  void mnuWordWrapClick();
  void mnuDefaultFontClick();
  void OkButtonClick() { done(kLetterDesignOk); }
  void CancelButtonClick() { done(kLetterDesignCancel); }

 public slots:
  void reject() override { CancelButtonClick(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void FormActivate();
  void LoadPref();
  void SavePref();
  void SetDefaultFontCaption();
  void SetDefaultFontNow();
  void setWordWrapCaption();
  QString rtfFolder() const;

  LetterDesignContext context_;
  DefaultLetterFont font_;
  bool newLetter_ = false;
  bool activated_ = false;
  QString lastRtfFolder_;

  QLineEdit* Description_ = nullptr;
  QComboBox* InsertFieldCombo_ = nullptr;
  platform::RichTextEditor* WPRichText1_ = nullptr;
  QAction* mnuSpell_ = nullptr;
  QAction* mnuWordWrap_ = nullptr;
  QAction* mnuDefaultFont_ = nullptr;
};

}  // namespace letters
