// quillpost-screenshots: the README's pictures, taken from the program as
// built. It starts the main window exactly as the program does (on the
// program folder of QUILLPOST_HOME), then works the windows as a user would,
// saving each as it is shown:
//
//   main-window.png   the main window on the file it opened
//   label-design.png  Print Labels, New: the label design screen
//   print-labels.png  Print Labels with the design just saved
//   label-preview.png Preview of the file on that design's sheets
//   envelope-design.png Print Envelopes, New: the envelope design screen
//                     with an address block and the USPS template on
//   envelope-preview.png Preview of that envelope for the current record
//   report-designer.png Print Report, New: a report laid out in the designer
//   report-preview.png Preview of that report, saved, over the file
//   letter-design.png Print Letters, New: a form letter with merge fields
//   letter-preview.png Preview of that letter merged with the current record
//
//   quillpost-screenshots OUTPUT_FOLDER
//
// scripts/screenshots.sh runs it in a virtual X screen on a fresh program
// folder (make screenshots).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "data/program_folder.h"
#include "data/settings.h"
#include "envelopes/envelope_batch.h"
#include "envelopes/envelope_design_screen.h"
#include "envelopes/envelope_sizes.h"
#include "letters/letter_designer.h"
#include "letters/letter_merge.h"
#include "layout/text_objects.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/wiring.h"
#include "platform/qt_help.h"
#include "platform/qt_printers.h"
#include "platform/qt_ui.h"
#include "platform/rich_text_editor.h"
#include "reports/report_designer.h"

namespace {

// One step: once the modal window of that name (or class) is up and has
// painted, act on it.
struct Step {
  QString window;
  std::function<void(QWidget*)> act;
};

class Walk : public QObject {
 public:
  Walk(QList<Step> steps, std::function<void(bool)> done)
      : steps_(std::move(steps)), done_(std::move(done)) {
    connect(&poll_, &QTimer::timeout, this, &Walk::check);
  }
  void start() { poll_.start(100); }

 private:
  void check() {
    if (steps_.isEmpty()) return;
    QWidget* w = QApplication::activeModalWidget();
    const QString& wanted = steps_.first().window;
    const bool match =
        w && (w->objectName() == wanted || QLatin1String(w->metaObject()->className()) == wanted);
    if (!match || !w->isVisible()) {
      // A window that never comes is a failure, not a hang.
      if (++waited_ > 300) finish(false);
      return;
    }
    waited_ = 0;
    poll_.stop();
    const Step step = steps_.takeFirst();
    // Time for the window's first activation and paint.
    QTimer::singleShot(700, this, [this, step, w] {
      // An act may open the next window, modal, and return only once it
      // closes: the watch goes on meanwhile.
      const bool last = steps_.isEmpty();
      if (!last) poll_.start(100);
      step.act(w);
      if (last) finish(true);
    });
  }
  void finish(bool ok) {
    if (finished_) return;
    finished_ = true;
    poll_.stop();
    steps_.clear();
    done_(ok);
  }

  QList<Step> steps_;
  std::function<void(bool)> done_;
  QTimer poll_;
  int waited_ = 0;
  bool finished_ = false;
};

bool save(QWidget* w, const QString& path) {
  const bool ok = w->grab().save(path);
  std::fprintf(stderr, "%s %s\n", ok ? "Wrote" : "Could not write", qPrintable(path));
  return ok;
}

void click(QWidget* w, const char* button) {
  auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(button));
  if (b) {
    b->click();
  } else {
    std::fprintf(stderr, "No button %s in %s\n", button, qPrintable(w->objectName()));
  }
}

// A member list as a user would lay it out: a title in the header, four
// fields in the detail band, the memo under them and a page number in the
// footer.
void layOutReport(reports::TReportDesigner& d) {
  d.Description()->setText("Member list");
  reports::ReportDesign& report = d.design();
  auto text = std::make_unique<layout::TGPLabel>();
  text->setCaption("Members of the club");
  layout::LayoutFont title;
  title.size = 14;
  title.bold = true;
  text->setFont(title);
  report.header().placeObject(std::move(text), {8, 4, 260, 24});
  const char* fields[][2] = {
      {"LNAME", "Last Name"}, {"FNAME", "First Name"}, {"ORG", "Organization"}, {"CITY", "City"}};
  for (int i = 0; i < 4; ++i) {
    auto field = std::make_unique<layout::TGPDLabel>();
    field->setDataFieldName(fields[i][0]);
    field->setDataFieldDescript(fields[i][1]);
    report.detail().placeObject(std::move(field), {8 + 170 * i, 6, 160, 20});
  }
  report.vars.useMemo = true;
  report.vars.useFooter = true;
  auto page = std::make_unique<layout::TGPageNumberLabel>();
  page->loaded();
  report.footer().placeObject(std::move(page), {600, 2, 60, 18});
  for (const char* box : {"UseMemo", "UseFooter"})
    d.findChild<QAbstractButton*>(box)->setChecked(true);
  d.ArrangePage();
  d.PDetail()->RefreshData();
  // The sample file starts with organisations: on to the first person.
  auto* name = static_cast<layout::TGPDLabel*>(report.detail().objectPointers().front());
  for (int i = 0; i < 100 && name->caption().startsWith('<'); ++i) click(&d, "RecordNext");
}

// A welcome letter as a club secretary would write it: the date, the name
// and address, the greeting by first name, a few lines with the city merged
// in, and a signature.
void writeLetter(letters::TLetterDesign& d) {
  d.setDescription("Welcome to the club");
  QTextEdit* edit = d.editor()->textEdit();
  edit->setFocus();
  const auto field = [&d](const char* token) {
    d.FieldClick(letters::mergeTokens().indexOf(QLatin1String(token)));
  };
  QTextCursor cursor = edit->textCursor();
  const auto text = [&edit](const QString& s) { edit->textCursor().insertText(s); };
  cursor.movePosition(QTextCursor::Start);
  edit->setTextCursor(cursor);
  field("Long Date");
  text("\n\n");
  field("Name and Address");
  text("\n\nDear ");
  field("First");
  text(",\n\nWelcome to the Riverside Walking Club! We are glad to count a member from ");
  field("City");
  text(" among us. Our walks start every Saturday at nine from the old mill, and the "
       "programme for the season is enclosed.\n\n"
       "If your address or telephone number changes, just let us know and we will update "
       "our list.\n\nWith best wishes,\n\n\nMargaret Holloway\nSecretary");
  cursor = edit->textCursor();
  cursor.movePosition(QTextCursor::Start);
  edit->setTextCursor(cursor);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quillpost");
  QApplication::setWindowIcon(QIcon(":/quillpost.svg"));
  if (argc != 2) {
    std::fprintf(stderr, "usage: quillpost-screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));

  // As main.cc builds the program.
  const QString home = data::programFolder();
  platform::QtUi ui;
  data::Settings settings(data::settingsFilePath());
  platform::QtPrinters printers(settings.readBool("Misc", "PdfPrinter", true));
  platform::QtHelp help(data::shareFolder() + "help");
  mainwindow::MainWindowServices services{&ui, &printers, &help, home, data::shareFolder()};
  mainwindow::TAddressMain window(services);
  mainwindow::wireDialogs(window);
  ui.setParentWindow(&window);
  window.show();

  bool ok = true;
  Walk walk(
      {
          {"TLabelSetupScreen", [](QWidget* w) { click(w, "NewButton"); }},
          // A new design's first activation tells how it was started.
          {"QMessageBox", [](QWidget* w) { static_cast<QDialog*>(w)->accept(); }},
          {"TLabelDesignScreen",
           [&](QWidget* w) {
             ok = save(w, out.filePath("label-design.png")) && ok;
             click(w, "SaveButton");
           }},
          {"TLabelSetupScreen",
           [&](QWidget* w) {
             ok = save(w, out.filePath("print-labels.png")) && ok;
             click(w, "PreviewButton");
           }},
          {"TSelectSpecificLabels", [](QWidget* w) { click(w, "OkButton"); }},
          {"TPreviewForm",
           [&](QWidget* w) {
             ok = save(w, out.filePath("label-preview.png")) && ok;
             click(w, "ReturnButton");
           }},
          {"TLabelSetupScreen",
           [&window](QWidget* w) {
             click(w, "OkButton");
             // Then Print Envelopes, as the Envelopes button gives it.
             QTimer::singleShot(0, &window, [&window] { window.trigger("mnuPrintEnvelopes"); });
           }},
          {"TQPEnvelopes", [](QWidget* w) { click(w, "NewButton"); }},
          // The #10 envelope the size list starts on.
          {"TChooseEnvelopeLayout", [](QWidget* w) { click(w, "OkButton"); }},
          {"TEnvelopeDesignScreen",
           [&](QWidget* w) {
             auto* screen = qobject_cast<envelopes::TEnvelopeDesignScreen*>(w);
             envelopes::TEnvelopePanel* panel = screen->EnvelopePanel();
             // The address in the address area with its barcode under it,
             // as quillpost-batch envelopes --size makes it, and a FIM at
             // the top edge, as its tool places it.
             envelopes::buildSizeDesign(screen->design(), envelopes::kDefaultEnvelopeCode);
             panel->setPanelState(envelopes::TLPanelState::psFIMBarCode);
             panel->CreateObject(QRect(630, 0, 60, 54));
             panel->clearSelection();
             click(w, "USPSTemplate");
             QApplication::processEvents();
             if (auto* description = w->findChild<QLineEdit*>("DescriptionEdit"))
               description->setText("Club envelope");
             ok = save(w, out.filePath("envelope-design.png")) && ok;
             click(w, "SaveButton");
           }},
          {"TQPEnvelopes", [](QWidget* w) { click(w, "PreviewButton"); }},
          {"TEnvelopePrePrint", [](QWidget* w) { click(w, "OkButton"); }},
          {"TPreviewForm",
           [&](QWidget* w) {
             ok = save(w, out.filePath("envelope-preview.png")) && ok;
             click(w, "ReturnButton");
           }},
          {"TQPEnvelopes",
           [&window](QWidget* w) {
             click(w, "OkButton");
             // Then Print Reports, as the Reports button gives it.
             QTimer::singleShot(300, &window, [&window] { window.trigger("mnuPrintReports"); });
           }},
          {"TReportSetup",
           [](QWidget* w) {
             w->findChild<QTabWidget*>("Notebook")->setCurrentIndex(1);
             click(w, "NewButton");
           }},
          {"TReportDesigner",
           [&](QWidget* w) {
             layOutReport(*static_cast<reports::TReportDesigner*>(w));
             QApplication::processEvents();
             ok = save(w, out.filePath("report-designer.png")) && ok;
             click(w, "SaveButton");
           }},
          {"TReportSetup", [](QWidget* w) { click(w, "Previewbutton"); }},
          {"TPreviewForm",
           [&](QWidget* w) {
             ok = save(w, out.filePath("report-preview.png")) && ok;
             click(w, "ReturnButton");
           }},
          {"TReportSetup",
           [&window](QWidget* w) {
             click(w, "ReturnButton");
             // Then Print Letters, as the Letters button gives it, on the
             // first person of the file (a greeting needs a first name).
             QTimer::singleShot(300, &window, [&window] {
               for (int i = 0; i < 100 && window.tableQPW().text("FNAME").isEmpty(); ++i)
                 window.trigger("mnuNext");
               window.trigger("mnuPrintLetters");
             });
           }},
          {"TQPLetters", [](QWidget* w) { click(w, "NewLetter"); }},
          {"TLetterDesign",
           [&](QWidget* w) {
             writeLetter(*static_cast<letters::TLetterDesign*>(w));
             if (auto* wrap = w->findChild<QAction*>("mnuWordWrap")) wrap->trigger();
             QApplication::processEvents();
             ok = save(w, out.filePath("letter-design.png")) && ok;
             click(w, "OkButton");
           }},
          {"TQPLetters", [](QWidget* w) { click(w, "Previewbutton"); }},
          {"TRTFPreviewForm",
           [&](QWidget* w) {
             ok = save(w, out.filePath("letter-preview.png")) && ok;
             click(w, "ReturnButton");
           }},
          {"TQPLetters", [](QWidget* w) { click(w, "ReturnButton"); }},
      },
      [&](bool walked) {
        ok = ok && walked;
        if (!walked) {
          QWidget* stuck = QApplication::activeModalWidget();
          std::fprintf(stderr, "Stopped at %s\n",
                       stuck ? qPrintable(stuck->objectName()) : "the main window");
          if (stuck) save(stuck, out.filePath("stuck.png"));
          QApplication::exit(1);
          return;
        }
        QTimer::singleShot(300, &window, [&window] { window.close(); });
      });

  // The main window once its first activation has opened the file; then
  // Print Labels, as the Labels button gives it.
  QTimer::singleShot(1500, &window, [&] {
    ok = save(&window, out.filePath("main-window.png")) && ok;
    walk.start();
    window.trigger("mnuPrintLabels");
  });
  const int code = app.exec();
  return code != 0 ? code : (ok ? 0 : 1);
}
