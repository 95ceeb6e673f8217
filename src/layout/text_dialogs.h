// The text objects' dialogs: TText3DEffectsDialog ("Text 3D Effects"),
// TSelectFieldDialog ("Select Field"), TCounterDialog ("Counter") and
// TSymbolSelector ("Symbol Selector"), with the functions that run them on
// an object.
#pragma once

#include <QDialog>
#include <QFont>
#include <memory>

#include "layout/layout_values.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace platform {
class Help;
class Ui;
}  // namespace platform

namespace layout {

class TGBaseLabel;
class TGCounterLabel;
class TGPLabel;
class TGSymbolLabel;

// Ok, Cancel and Help, captioned as the program's dialogs are; Help opens
// the context.
QDialogButtonBox* okCancelHelp(QDialog* dialog, platform::Help* help, int context);
// The window the layout dialogs open over.
QWidget* parentOf(platform::Ui* ui);

// Help topics of the dialogs.
constexpr int kHelpText = 40004;
constexpr int kHelpSymbolSelector = 40005;
constexpr int kHelpCounter = 40006;
constexpr int kHelpSelectField = 40007;
constexpr int kHelp3DEffects = 40008;

// "Text": the caption of a text object, on one line.
class TTextDialog : public QDialog {
  Q_OBJECT
 public:
  TTextDialog(const QString& text, platform::Help* help, QWidget* parent = nullptr);
  QString text() const;

 private:
  QLineEdit* edit_;
};

class TText3DEffectsDialog : public QDialog {
  Q_OBJECT
 public:
  TText3DEffectsDialog(const TGBaseLabel& source, platform::Ui* ui, platform::Help* help,
                       QWidget* parent = nullptr);
  ~TText3DEffectsDialog() override;
  // The sample shows every change at once; Ok copies it to the object.
  TGPLabel& sample() { return *sample_; }
  void copyTo(TGBaseLabel& target) const;

 private:
  void pickColor(int which);

  platform::Ui* ui_;
  std::unique_ptr<TGPLabel> sample_;
  QWidget* preview_ = nullptr;
};

class TSelectFieldDialog : public QDialog {
  Q_OBJECT
 public:
  TSelectFieldDialog(const QStringList& fields, const QString& current, platform::Help* help,
                     QWidget* parent = nullptr);
  QString chosen() const;
  QListWidget* list() const { return list_; }

 private:
  QListWidget* list_;
};

class TCounterDialog : public QDialog {
  Q_OBJECT
 public:
  TCounterDialog(const TGCounterLabel& counter, platform::Help* help, QWidget* parent = nullptr);
  void apply(TGCounterLabel& counter) const;

 private:
  QSpinBox* start_;
  QSpinBox* repeat_;
  QLineEdit* before_;
  QLineEdit* after_;
  QSpinBox* zeros_;
};

class TSymbolSelector : public QDialog {
  Q_OBJECT
 public:
  TSymbolSelector(const TGSymbolLabel& symbol, platform::Ui* ui, platform::Help* help,
                  QWidget* parent = nullptr);
  // Columns of the list for a font size.
  static int columnsFor(int points);
  // The font button's text for a font.
  static QString fontButtonText(const LayoutFont& f);
  QListWidget* list() const { return list_; }
  QPushButton* fontButton() const { return fontButton_; }
  void setChosenFont(const LayoutFont& f);
  const LayoutFont& chosenFont() const { return font_; }
  QString chosenCharacter() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void chooseFont();
  void fitColumns();

  platform::Ui* ui_;
  LayoutFont font_;
  QListWidget* list_;
  QPushButton* fontButton_;
};

// Run the dialogs on an object; true on Ok.
bool runTextDialog(QString* text, platform::Ui* ui, platform::Help* help);
bool runText3DEffectsDialog(TGBaseLabel& label, platform::Ui* ui, platform::Help* help);
bool runSelectFieldDialog(const QStringList& fields, QString* chosen, platform::Ui* ui,
                          platform::Help* help);
bool runCounterDialog(TGCounterLabel& counter, platform::Ui* ui, platform::Help* help);
bool runSymbolSelector(TGSymbolLabel& symbol, platform::Ui* ui, platform::Help* help);

}  // namespace layout
