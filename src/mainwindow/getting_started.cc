/*
 * Builds the Getting Started dialog: a read-only HTML welcome whose capitalised words are links, a
 * check box for not showing it at start-up, and Close, Help and What's This buttons. The browser
 * does not follow links itself, so each click comes to linkClicked, which looks the target word up
 * in kLinks to choose a help context. The sample link is handled differently: it closes the dialog
 * and leaves sampleChosen() true. The check box is read from [Misc] GettingStarted once, before
 * its toggled signal is connected, so only the user's own changes are written back.
 */
#include "mainwindow/getting_started.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace mainwindow {
namespace {

// Pairs a link target word of the welcome text with the help context that word opens.
struct LinkContext {
  const char* link;
  int context;
};

// Searched in order by gettingStartedLinkContext, and the first equal target wins; ADD and CHANGE
// share one context. Every word welcomeText passes to link() has an entry here, but SAMPLE does
// not and is handled on its own.
const LinkContext kLinks[] = {
    {"NEW", 1037},
    {"DBASE", 1021},
    {"ASCII", 1023},
    {"ADD", 1030},
    {"CHANGE", 1030},
    {"FIND", 1026},
    {"DELETE", 2099},
    {"TECHNICAL SUPPORT", 1015},
    {"FREQUENTLY ASKED QUESTIONS", 2098},
};

// The word becomes both the href and the visible text, so linkClicked reads back exactly the word
// the user sees, taken in as Latin-1.
QString link(const char* target) {
  return QString("<a href=\"%1\">%1</a>").arg(QString::fromLatin1(target));
}

// The sample paragraph's href; linkClicked compares the clicked path with it before it consults
// kLinks.
const char* const kSampleLink = "SAMPLE";

// Spliced into the welcome text only when a sample path was given; the href written here must stay
// equal to kSampleLink.
QString sampleText() {
  return QStringLiteral(
      "<h3>See it at work first</h3>"
      "<p><a href=\"SAMPLE\">Open the sample file</a>: a short list of made-up people that "
      "came with Quillpost. Then press <b>Labels</b>, pick a design and press <b>Preview</b> to "
      "see your first sheet of mailing labels.</p>");
}

// The nine links fill %1 to %9 in one multi-argument arg() call, which substitutes in a single
// pass, so a link's text is never scanned for later placeholders. The sample paragraph goes in by
// replacing the first-steps heading with that paragraph followed by the same heading, which puts
// it just above the heading. Without a sample, the heading is replaced by itself.
QString welcomeText(bool withSample) {
  return QString(
             "<h2>Welcome to Quillpost</h2>"
             "<p>Quillpost keeps your mailing lists and prints labels, envelopes, form letters "
             "and reports from them. Each list is an <i>address file</i>; you can keep as many "
             "as you like and open one at a time from the File menu.</p>"
             "<h3>Your first steps</h3>"
             "<ul>"
             "<li>Start a %1 address file of your own, or use the one Quillpost made for "
             "you.</li>"
             "<li>Already have your addresses in another program? Bring them in from a "
             "%2 file (.DBF) or from an %3 text file that separates its values with "
             "commas.</li>"
             "<li>%4 names one at a time, and %5 them whenever an address moves.</li>"
             "<li>%6 anyone in a moment by name, city, ZIP code or any other field.</li>"
             "<li>%7 the records you no longer need.</li>"
             "</ul>"
             "<p>Then press <b>Labels</b>, <b>Letters</b>, <b>Envelopes</b> or <b>Reports</b> "
             "on the button bar to put your list on paper.</p>"
             "<p>Press F1 in any window for help about it. If you get stuck, read the "
             "%8 page or the %9.</p>")
      .arg(link("NEW"), link("DBASE"), link("ASCII"), link("ADD"), link("CHANGE"), link("FIND"),
           link("DELETE"), link("TECHNICAL SUPPORT"), link("FREQUENTLY ASKED QUESTIONS"))
      .replace(QStringLiteral("<h3>Your first steps</h3>"),
               (withSample ? sampleText() : QString()) + QStringLiteral("<h3>Your first steps</h3>"));
}

}  // namespace

// Linear search with an exact, case-sensitive comparison. For example, "FIND" returns its entry's
// context, while "find" or "SAMPLE" returns 0, and linkClicked takes 0 to mean no help page.
int gettingStartedLinkContext(const QString& link) {
  for (const LinkContext& l : kLinks)
    if (link == QLatin1String(l.link)) return l.context;
  return 0;
}

TGettingStarted::TGettingStarted(data::Settings& settings, platform::Help& help, QWidget* parent,
                                 const QString& samplePath)
    : QDialog(parent), settings_(settings), help_(help) {
  setObjectName("TGettingStarted");
  setWindowTitle("Getting Started");
  setWhatsThis("A short tour of the first things to do with Quillpost.");

  browser_ = new QTextBrowser(this);
  browser_->setObjectName("GettingStartedText");
  browser_->setReadOnly(true);
  // With this off, a click does not replace the welcome text with the target; anchorClicked still
  // fires and linkClicked decides what happens.
  browser_->setOpenLinks(false);
  // The sample paragraph appears exactly when samplePath is non-empty; the path itself is not used
  // in this dialog.
  browser_->setHtml(welcomeText(!samplePath.isEmpty()));
  browser_->setWhatsThis("Click a word in capitals to read the help about it.");
  browser_->setMinimumSize(520, 360);

  dontShow_ = new QCheckBox("Do not show this screen at start up", this);
  dontShow_->setObjectName("DontShowCheck");
  // Set before the toggled connection below exists, so loading the stored value does not write it
  // back.
  dontShow_->setChecked(settings_.readBool("Misc", "GettingStarted", false));
  dontShow_->setWhatsThis(
      "Ticked: this screen no longer opens when Quillpost starts. You can still open it from "
      "the Help menu.");

  auto* close = new QPushButton("&Close", this);
  close->setObjectName("CloseButton");
  // Default button, so Enter closes the dialog through accept.
  close->setDefault(true);
  close->setWhatsThis("Closes this screen.");
  auto* helpButton = new QPushButton("&Help", this);
  helpButton->setObjectName("HelpButton");
  helpButton->setWhatsThis("Opens the help page about this screen.");
  auto* mouseHelp = new QToolButton(this);
  mouseHelp->setObjectName("MouseHelpButton");
  mouseHelp->setText("?");
  mouseHelp->setWhatsThis("Click here, then on any control, to read what it does.");

  connect(browser_, &QTextBrowser::anchorClicked, this, &TGettingStarted::linkClicked);
  // Stored as soon as it changes, so closing the window in any way keeps it.
  connect(dontShow_, &QCheckBox::toggled, this,
          [this](bool on) { settings_.writeBool("Misc", "GettingStarted", on); });
  // Close also accepts but leaves sampleChosen_ false, which lets the caller tell it apart from
  // the sample link.
  connect(close, &QPushButton::clicked, this, &TGettingStarted::accept);
  connect(helpButton, &QPushButton::clicked, this,
          [this] { help_.showContext(kGettingStartedHelpContext); });
  connect(mouseHelp, &QToolButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
  // F1 opens the same help page as the Help button.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this,
          [this] { help_.showContext(kGettingStartedHelpContext); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(mouseHelp);
  buttons->addWidget(dontShow_);
  buttons->addStretch();
  buttons->addWidget(close);
  buttons->addWidget(helpButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(browser_);
  layout->addLayout(buttons);
}

void TGettingStarted::linkClicked(const QUrl& url) {
  // The targets are plain words; a URL keeps them as its path.
  const QString target = url.path(QUrl::FullyDecoded);
  // Checked first because SAMPLE has no kLinks entry; without this test the click would fall
  // through to context 0 and do nothing.
  if (target == QLatin1String(kSampleLink)) {
    sampleChosen_ = true;
    accept();
    return;
  }
  const int context = gettingStartedLinkContext(target);
  if (context != 0) help_.showContext(context);
}

}  // namespace mainwindow
