// The shared windows (preview, help, the rich-text editor and its page,
// paragraph and find dialogs): every control tells a first-time user what
// it does, and Help and F1 open each window's page.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "platform/page_settings_dialog.h"
#include "platform/paragraph_dialog.h"
#include "platform/preview_form.h"
#include "platform/qt_help.h"
#include "platform/recording_help.h"
#include "platform/rich_text_editor.h"
#include "platform/text_find_dialog.h"
#include "support/whats_this.h"

namespace platform {
namespace {

// The rule itself: what counts as a control, and Qt's own inner widgets that do not.
TEST(PlatformWhatsThis, TheCheckNamesControlsAndLeavesQtsPartsAlone) {
  QDialog d;
  auto* layout = new QVBoxLayout(&d);
  auto* button = new QPushButton("Go", &d);
  button->setObjectName("GoButton");
  auto* combo = new QComboBox(&d);  // its editor and list are Qt's
  combo->setEditable(true);
  auto* spin = new QSpinBox(&d);
  spin->setWhatsThis("How many.");
  auto* caption = new QLabel("Name", &d);
  caption->setObjectName("NameLabel");
  auto* panel = new QGroupBox("Where", &d);
  panel->setObjectName("WherePanel");
  auto* plain = new QFrame(&d);  // neither named nor a control
  auto* list = new QListWidget(&d);
  list->setWhatsThis("The choices.");
  for (QWidget* w :
       std::initializer_list<QWidget*>{button, combo, spin, caption, panel, plain, list})
    layout->addWidget(w);
  EXPECT_EQ(testsupport::undescribedWidgets(d),
            (QStringList{"QPushButton GoButton \"Go\"", "QComboBox in QDialog ",
                         "QGroupBox WherePanel \"Where\""}));
  EXPECT_EQ(testsupport::undescribedWidgets(d, testsupport::Described::NamedWidgets),
            (QStringList{"QPushButton GoButton \"Go\"", "QComboBox in QDialog ", "QLabel NameLabel",
                         "QGroupBox WherePanel \"Where\""}));
  EXPECT_EQ(testsupport::undescribedWidgets(d, testsupport::Described::EveryWidget).size(), 5);
}

TEST(PlatformWhatsThis, EveryWindowDescribesEveryControlAndOpensItsHelp) {
  QTextEdit text;
  RecordingHelp help;
  struct Window {
    const char* name;
    int context;  // 0: no page of its own (a part of another window, or help itself)
    std::function<std::unique_ptr<QWidget>()> make;
  };
  const Window windows[] = {
      {"preview", kPreviewHelpContext,
       [&] { return std::make_unique<TPreviewForm>(nullptr, &help); }},
      {"page settings", kPageSettingsHelpContext,
       [&] { return std::make_unique<PageSettingsDialog>(PageLayout{}, &help); }},
      {"paragraph", kParagraphHelpContext,
       [&] { return std::make_unique<ParagraphDialog>(ParagraphSettings{}, &help); }},
      {"find", kTextFindHelpContext,
       [&] { return std::make_unique<TextFindDialog>(text, false, &help); }},
      {"replace", kTextFindHelpContext,
       [&] { return std::make_unique<TextFindDialog>(text, true, &help); }},
      {"rich-text editor", 0, [] { return std::make_unique<RichTextEditor>(); }},
      {"help", 0, [] { return std::make_unique<HelpWindow>(QP_SOURCE_DIR "/help"); }},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    std::unique_ptr<QWidget> window = w.make();
    testsupport::expectEveryControlDescribed(*window);
    help.calls.clear();
    testsupport::askForHelp(*window);
    const QString page = QString("context %1").arg(w.context);
    // The Help button, then F1.
    EXPECT_EQ(help.calls, w.context ? QStringList({page, page}) : QStringList());
  }
}

}  // namespace
}  // namespace platform
