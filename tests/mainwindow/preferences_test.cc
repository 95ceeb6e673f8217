// "Preferences" driven from the main window's File menu: what it shows from
// the settings file, what Ok writes (every key of [Adding], in order, in one
// rewrite), that Cancel writes nothing, and that the next Add follows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "mainwindow/browse_wiring.h"
#include "mainwindow/preferences_dialog.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/window_test.h"
#include "platform/fake_printers.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace mainwindow {
namespace {

using xbase::testing::TestDir;

// Tests the Preferences dialog as reached from the File menu. start() builds the main window from
// the given settings-file text. preferences() arms a zero-delay timer before triggering the menu
// item, because the modal dialog blocks the trigger call; the timer then finds the dialog, lets
// the test work it, and closes it if it is still open. iniBytes() reads the raw settings file so
// that Cancel and failed writes can be checked byte for byte.
class PreferencesTest : public WindowTest {
 protected:
  void start(const QByteArray& ini) {
    startWindow([](TAddressMain& w) { wireBrowsePreferences(w); }, ini);
  }

  // Runs Preferences from the File menu; act works the dialog and closes it.
  // False when it did not open.
  bool preferences(const std::function<void(TPreferences&)>& act) {
    bool opened = false;
    // If the menu opens no dialog, the trigger returns at once and the following qWait lets this
    // timer fire with no modal widget, so opened stays false.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TPreferences*>(QApplication::activeModalWidget());
      if (!dialog) return;
      opened = true;
      act(*dialog);
      if (dialog->isVisible()) dialog->reject();  // act left it open
    });
    window->trigger("mnuPreferences");
    QTest::qWait(10);
    return opened;
  }

  QByteArray iniBytes() const {
    QFile f(home + "QUILLP.ini");
    // A missing or unreadable file gives an empty array instead of failing the read.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void click(TPreferences& d, const char* button) {
    QTest::mouseClick(d.findChild<QPushButton*>(button), Qt::LeftButton);
  }
};

// PlugDate=1 and SkipFax=7 read as checked, CarryZip=0 as unchecked, and SkipDate=yes falls back
// to its default, which the test expects to be unchecked.
TEST_F(PreferencesTest, ShowsTheSettingsAndTheirCaptions) {
  start(
      "[Adding]\r\nPlugDate=1\r\nSkipFax=7\r\nCarryZip=0\r\nSkipDate=yes\r\n"
      "DefaultCountry=Canada\r\n");
  ASSERT_TRUE(preferences([&](TPreferences& d) {
    EXPECT_EQ(d.windowTitle(), "Preferences");
    for (const QString& key : preferenceKeys()) {
      // DefaultCountry is a text box, checked on its own below.
      if (key == "DefaultCountry") continue;
      SCOPED_TRACE(key.toStdString());
      ASSERT_NE(d.box(key), nullptr);
      // Any number but 0 is true; what is no number reads as the default.
      EXPECT_EQ(d.box(key)->isChecked(), key == "PlugDate" || key == "SkipFax");
      EXPECT_FALSE(d.box(key)->whatsThis().isEmpty());
    }
    EXPECT_EQ(d.defaultCountry()->text(), "Canada");
    EXPECT_EQ(d.defaultCountry()->maxLength(), 30);
    QStringList groups;
    for (QGroupBox* g : d.findChildren<QGroupBox*>()) groups << g->title();
    EXPECT_EQ(groups,
              (QStringList{" When adding new records", "Carry forward the following fields:",
                           "Skip through the following fields:"}));
    EXPECT_EQ(d.box("AutoDupCheck")->text(), "Automatically check for duplicate names");
    EXPECT_EQ(d.box("CarrySA1")->text(), "Address 1");
    EXPECT_EQ(d.box("SkipPhone1")->text(), "Phone #1");
    EXPECT_EQ(d.box("Skipcomments2")->text(), "Comments #2");
    // Help is clicked before Cancel; the recorded call is checked after the dialog has closed.
    click(d, "HelpButton");
    click(d, "CancelButton");
  }));
  EXPECT_EQ(help.calls, QStringList{"context 1160"});
}

TEST_F(PreferencesTest, CancelLeavesTheFileUntouched) {
  // The comment line, the spaced "DefaultCountry = USA " and the other section make any rewrite
  // show up in the byte comparison.
  start(
      "; kept by hand\r\n[Adding]\r\nCarryOrg=1\r\nDefaultCountry = USA "
      "\r\n\r\n[Other]\r\nX=1\r\n");
  const QByteArray before = iniBytes();
  ASSERT_TRUE(preferences([&](TPreferences& d) {
    d.box("CarryOrg")->setChecked(false);
    d.box("SkipLastName")->setChecked(true);
    d.defaultCountry()->setText("Mexico");
    click(d, "CancelButton");
  }));
  EXPECT_EQ(iniBytes(), before);
  // The window's preferences still hold the file's values: CarryOrg=1 is true and the absent
  // SkipLastName is false.
  EXPECT_TRUE(window->preferences().carryOrg);
  EXPECT_FALSE(window->preferences().skips("SkipLastName"));
}

TEST_F(PreferencesTest, OkWritesEveryKeyInOrderAndTheNextAddFollows) {
  start("[Adding]\r\nSkipFax=1\r\n");
  ASSERT_TRUE(preferences([&](TPreferences& d) {
    d.box("SkipFax")->setChecked(false);
    d.box("CarryCity")->setChecked(true);
    d.box("SkipPrefix")->setChecked(true);
    d.defaultCountry()->clear();
    QTest::keyClicks(d.defaultCountry(), "Canada");
    click(d, "OkButton");
    EXPECT_FALSE(d.isVisible());
  }));
  const QList<data::Settings::KeyValue> written = window->settings().readSection("Adding");
  QStringList keys, values;
  for (const auto& kv : written) keys << kv.first;
  for (const auto& kv : written) values << kv.second;
  // The key that was there keeps its line; the others follow in order.
  EXPECT_EQ(keys.size(), 29);
  EXPECT_EQ(keys.first(), "SkipFax");
  // Expected order: preferenceKeys() without SkipFax, which keeps its place at the top.
  EXPECT_EQ(keys.mid(1), [] {
    QStringList k = preferenceKeys();
    k.removeOne("SkipFax");
    return k;
  }());
  EXPECT_EQ(window->settings().readString("Adding", "DefaultCountry"), "Canada");
  EXPECT_EQ(window->settings().readString("Adding", "SkipFax"), "0");
  EXPECT_EQ(window->settings().readString("Adding", "CarryCity"), "1");
  EXPECT_EQ(values.count("1"), 2);
  EXPECT_EQ(values.count("0"), 26);

  // The main window read them again: the next record starts in Canada.
  EXPECT_EQ(window->preferences().defaultCountry, "Canada");
  EXPECT_TRUE(window->preferences().skips("SkipPrefix"));
  // Add fills the country from the reread preferences, and the save then stores it in the record.
  QTest::mouseClick(window->findChild<QPushButton*>("AddButton"), Qt::LeftButton);
  EXPECT_EQ(window->findChild<QLineEdit*>("CountryEdit")->text(), "Canada");
  window->findChild<QLineEdit*>("LNameEdit")->setText("Lachance");
  ASSERT_TRUE(window->saveButtonClick());
  EXPECT_EQ(window->tableQPW().text("COUNTRY"), "Canada");
}

TEST_F(PreferencesTest, OkOnAFileThatCannotTakeTheValueSaysSoAndStays) {
  start("[Adding]\r\nPlugDate=1\r\n");
  const QByteArray before = iniBytes();
  // Captured before the Cancel click, which closes the dialog.
  bool stayed = false;
  ASSERT_TRUE(preferences([&](TPreferences& d) {
    d.box("PlugDate")->setChecked(false);
    // The write fails, so the dialog stays open, one message is shown, the file keeps its bytes,
    // and the window's plugDate stays true even though its box was unchecked.
    d.defaultCountry()->setText(QString::fromUtf8("日本"));  // not in the file's code page
    click(d, "OkButton");
    stayed = d.isVisible();
    click(d, "CancelButton");
  }));
  EXPECT_TRUE(stayed);
  ASSERT_EQ(ui.infoTexts().size(), 1);
  EXPECT_TRUE(ui.infoTexts().first().startsWith("Unable to write the settings file "));
  EXPECT_EQ(iniBytes(), before);
  EXPECT_TRUE(window->preferences().plugDate);
}

}  // namespace
}  // namespace mainwindow
