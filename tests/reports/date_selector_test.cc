// "Select a Date": where the calendar starts, what the step buttons do, the
// heading, and the three results with what they make of the record's date.
#include "reports/date_selector.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "data/clock.h"
#include "platform/recording_help.h"

namespace reports {
namespace {

// SetUp makes this the clock's date, at 10:20:30, for every test.
const QDate kToday(1997, 3, 15);

class DateSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override { data::Clock::setNowForTests(QDateTime(kToday, QTime(10, 20, 30))); }
  void TearDown() override { data::Clock::setNowForTests(QDateTime()); }

  static void click(TDateSelector& d, const char* name) {
    QPushButton* b = d.findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // The label that shows the chosen date in the locale's long format.
  static QString heading(TDateSelector& d) { return d.findChild<QLabel*>("DateLabel")->text(); }
};

TEST_F(DateSelectorTest, StartsOnTheStoredDateOrToday) {
  // Stored dates are eight digits, yyyyMMdd. An empty string, a day that does not exist, seven
  // digits or letters all start the calendar on today.
  const std::pair<const char*, QDate> cases[] = {{"19960229", QDate(1996, 2, 29)},
                                                 {"20301231", QDate(2030, 12, 31)},
                                                 {"", kToday},
                                                 {"19970231", kToday},  // no such day
                                                 {"1997031", kToday},
                                                 {"abcdefgh", kToday}};
  for (const auto& [stored, expected] : cases) {
    TDateSelector d(nullptr);
    d.setStoredDate(stored);
    EXPECT_EQ(d.date(), expected) << stored;
    EXPECT_EQ(d.findChild<QCalendarWidget*>("Calendar")->selectedDate(), expected);
    EXPECT_EQ(heading(d), QLocale().toString(expected, QLocale::LongFormat)) << stored;
  }
}

TEST_F(DateSelectorTest, StepButtonsMoveTheDateAndTheHeadingFollows) {
  TDateSelector d(nullptr);
  EXPECT_EQ(d.windowTitle(), "Select a Date");
  EXPECT_EQ(d.findChild<QCalendarWidget*>("Calendar")->firstDayOfWeek(), Qt::Sunday);
  d.setStoredDate("19960131");
  d.show();
  // A step into a shorter month lands on its last day.
  const std::tuple<const char*, const char*, QDate> steps[] = {
      {"MonthForwardButton", "Month +", QDate(1996, 2, 29)},
      {"YearForwardButton", "Year+", QDate(1997, 2, 28)},
      {"MonthBackButton", "Month-", QDate(1997, 1, 28)},
      {"YearBackButton", "Year-", QDate(1996, 1, 28)},
      {"TodayButton", "Today", kToday}};
  for (const auto& [name, text, expected] : steps) {
    EXPECT_EQ(d.findChild<QPushButton*>(name)->text(), text);
    click(d, name);
    EXPECT_EQ(d.date(), expected) << name;
    EXPECT_EQ(heading(d), QLocale().toString(expected, QLocale::LongFormat)) << name;
  }
  EXPECT_TRUE(d.isVisible());
}

TEST_F(DateSelectorTest, ResultsAndTheRecordDateTheyGive) {
  struct Case {
    const char* button;  // null: the Escape key
    int result;
    QString stored;
    bool isNull;
  };
  // Ok gives the date as yyyyMMdd. No Date gives an empty but non-null string, and Cancel and
  // Escape give a null QString, so isNull tells them apart.
  const Case cases[] = {{"OkButton", TDateSelector::kOk, "19960229", false},
                        {"NoDateButton", TDateSelector::kNoDate, "", false},
                        {"CancelButton", TDateSelector::kCancel, QString(), true},
                        {nullptr, TDateSelector::kCancel, QString(), true}};
  for (const Case& c : cases) {
    TDateSelector d(nullptr);
    d.setStoredDate("19960229");
    d.show();
    if (c.button) {
      EXPECT_FALSE(d.findChild<QPushButton*>(c.button)->whatsThis().isEmpty());
      click(d, c.button);
    } else {
      QTest::keyClick(&d, Qt::Key_Escape);
    }
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), c.result) << (c.button ? c.button : "Escape");
    EXPECT_EQ(d.storedResult(d.result()), c.stored);
    EXPECT_EQ(d.storedResult(d.result()).isNull(), c.isNull);
  }
  // Enter on a day of the calendar chooses it.
  TDateSelector d(nullptr);
  d.setStoredDate("19991231");
  d.show();
  auto* calendar = d.findChild<QCalendarWidget*>("Calendar");
  // The key is sent to the calendar's focus proxy when it has one, because that is where the
  // widget takes keys. Right moves from 31 Dec 1999 to 1 Jan 2000 and Return chooses it.
  QTest::keyClick(calendar->focusProxy() ? calendar->focusProxy() : calendar, Qt::Key_Right);
  QTest::keyClick(calendar->focusProxy() ? calendar->focusProxy() : calendar, Qt::Key_Return);
  EXPECT_EQ(d.result(), TDateSelector::kOk);
  EXPECT_EQ(d.storedResult(d.result()), "20000101");
}

TEST_F(DateSelectorTest, HelpOpensItsPage) {
  platform::RecordingHelp help;
  TDateSelector d(&help);
  d.show();
  click(d, "HelpButton");
  // Help asks for context 1131 and the dialog stays open.
  EXPECT_EQ(help.calls, QStringList{"context 1131"});
  EXPECT_TRUE(d.isVisible());
}

}  // namespace
}  // namespace reports
