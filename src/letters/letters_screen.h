// TQPLetters ("Print Letters"): the stored letters with New, Modify, Clone
// and Delete, the records to print ("What to Print"), the printer and the
// copies of each letter, and Print and Preview. The rows are LetterStore's,
// the printing LetterPrintJob's; the designer and the preview are lent as
// hooks so that tests can stand in for them.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <functional>
#include <memory>

#include "letters/letter_run.h"
#include "letters/letter_store.h"
#include "printing/print_canvas_factory.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace data {
class Apollo;
class RecordCursor;
class Settings;
}  // namespace data
namespace platform {
class Help;
}

namespace letters {

inline constexpr int kLettersScreenHelpContext = 1085;

struct LettersScreenHooks {
  // Opens the letter designer on a letter (its description and RTF; isNew:
  // a new letter on the default font). True on the designer's Ok, with the
  // changed description and RTF.
  std::function<bool(QString* description, QByteArray* rtf, bool isNew, QWidget* parent)> design;
  // The letter preview over a letter, merged with the current record.
  std::function<void(const QByteArray& rtf, QWidget* parent)> preview;
};

struct LettersScreenContext {
  data::RecordCursor* letters = nullptr;  // LETTER.DBF, opened
  data::Apollo* address = nullptr;        // the address file's engine (Apollo1)
  printing::PrintServices services;
  platform::Help* help = nullptr;
  bool filterAvailable = true;  // the main window has a filter
  LettersScreenHooks hooks;
  LetterPrintHooks printHooks;  // unset members: the program's own
};

class TQPLetters : public QDialog {
  Q_OBJECT

 public:
  explicit TQPLetters(const LettersScreenContext& context, QWidget* parent = nullptr);
  ~TQPLetters() override;

  // The commands, as the buttons give them.
  void NewLetterClick();
  void ModifyLetterClick();
  void CloneButtonClick();
  void DeleteletterClick();
  void PrinterSetupClick();
  void PrintNowClick();
  void PreviewButtonClick();

  // The list shows LETTER.DBF again and stands on its current row.
  void reloadList();
  const QString& lastEndLine() const { return endLine_; }
  LetterJobEnd lastEnd() const { return lastEnd_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SetLetterButtons();
  printing::RecordScope scope() const;
  void showPrinter();

  LettersScreenContext context_;
  LetterStore store_;
  bool new_ = false;
  bool activated_ = false;
  QString endLine_;
  LetterJobEnd lastEnd_ = LetterJobEnd::NotStarted;

  QListWidget* list_ = nullptr;
  QPushButton* modify_ = nullptr;
  QPushButton* newButton_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* clone_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* preview_ = nullptr;
  QRadioButton* rbQAll_ = nullptr;
  QRadioButton* rbQFilter_ = nullptr;
  QRadioButton* rbOnlyThis_ = nullptr;
  QCheckBox* startCurrent_ = nullptr;
  QLabel* printerLabel_ = nullptr;
  QSpinBox* copies_ = nullptr;
};

}  // namespace letters
