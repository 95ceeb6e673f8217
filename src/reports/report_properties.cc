// TReportProperties: see report_properties.h.
#include "reports/report_properties.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/help_buttons.h"
#include "platform/ui.h"

namespace reports {

namespace {

// Tab captions and object-name prefixes, in tab order after the Page tab; index i here is tab i+1.
const char* const kBandNames[] = {"Header", "Detail", "Memo", "Footer"};

}  // namespace

// The miniature page: 20 pixels to the inch, the sheet, the area inside the
// margins, and the four bands in their shades with their borders. A click
// opens the tab of what was clicked.
class TReportMiniature : public QWidget {
 public:
  // vars is held by reference, so the miniature paints the settings the dialog is editing as they
  // change.
  TReportMiniature(const ReportVars& vars, int ppi, QTabWidget* tabs, QWidget* parent)
      : QWidget(parent), vars_(vars), ppi_(ppi), tabs_(tabs) {
    setObjectName("PageMiniature");
    setMinimumSize(250, 250);
    setWhatsThis("The page as the report lies on it; click a band to set its frame and shade.");
  }
  // The band rectangles (header, detail, memo, footer) and the sheet, in
  // the widget's pixels.
  QRect sheet() const {
    // The sheet starts 8 pixels in from the widget's corner.
    return QRect(origin(), QSize(mini(vars_.pageWidth), mini(vars_.pageHeight)));
  }
  std::array<QRect, 4> bandRects() const {
    const QRect s = sheet();
    // Margins are measured inward from the sheet's edges; right and bottom from its right and
    // bottom edges.
    const int left = s.left() + mini(vars_.leftMargin);
    const int right = s.left() + mini(vars_.pageWidth - vars_.rightMargin);
    const int top = s.top() + mini(vars_.topMargin);
    const int bottom = s.top() + mini(vars_.pageHeight - vars_.bottomMargin);
    const int h = mini(vars_.headerHeight), f = mini(vars_.footerHeight), m = mini(33);
    std::array<QRect, 4> r;
    // The header hangs from the top margin and the footer sits on the bottom margin; the memo
    // rectangle is stacked directly above the footer and the detail fills what lies between header
    // and memo.
    r[kHeaderBand] = QRect(QPoint(left, top), QPoint(right, top + h));
    r[kFooterBand] = QRect(QPoint(left, bottom - f), QPoint(right, bottom));
    r[kMemoBand] = QRect(QPoint(left, bottom - f - m), QPoint(right, bottom - f));
    r[kDetailBand] = QRect(QPoint(left, top + h), QPoint(right, bottom - f - m));
    // Normalised so a rectangle stays valid when band heights overrun the space between the
    // margins.
    for (QRect& b : r) b = b.normalized();
    return r;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect s = sheet();
    p.fillRect(s, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(s.adjusted(0, 0, -1, -1));
    const auto bands = bandRects();
    p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    // The dotted outline spans from the header's top-left to the footer's bottom-right, the whole
    // area inside the margins.
    p.drawRect(QRect(bands[kHeaderBand].topLeft(), bands[kFooterBand].bottomRight()));
    for (int i = 0; i < 4; ++i) {
      const BandStyle& style = vars_.bands[i];
      const QRect r = bands[i];
      p.fillRect(r, style.shade());
      const int w = style.lineWidth;
      // Each chosen side is a black strip lineWidth pixels thick laid inside the band's rectangle,
      // drawn after the shade so it stays visible.
      if (style.top) p.fillRect(QRect(r.left(), r.top(), r.width(), w), Qt::black);
      if (style.bottom) p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), Qt::black);
      if (style.left) p.fillRect(QRect(r.left(), r.top(), w, r.height()), Qt::black);
      if (style.right) p.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), Qt::black);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    const auto bands = bandRects();
    for (int i = 0; i < 4; ++i) {
      if (bands[i].contains(at)) {
        // Tab 0 is the Page tab, so band i opens tab i+1; a click on the sheet outside every band
        // opens the Page tab, and one off the sheet does nothing.
        tabs_->setCurrentIndex(i + 1);
        return;
      }
    }
    if (sheet().contains(at)) tabs_->setCurrentIndex(0);
  }

 private:
  // Screen pixels to miniature pixels at 20 to the inch: at 96 ppi the divisor is 4.8, so an
  // 816-pixel (8.5-inch) width draws 170 pixels wide, truncated.
  int mini(int pixels) const { return static_cast<int>(pixels / (0.05 * ppi_)); }
  QPoint origin() const { return QPoint(8, 8); }
  const ReportVars& vars_;
  int ppi_;
  QTabWidget* tabs_;
};

TReportProperties::TReportProperties(const ReportVars& vars, platform::Ui* ui, platform::Help* help,
                                     QWidget* parent)
    : QDialog(parent), vars_(vars), ui_(ui), ppi_(layout::screenPixelsPerInch()) {
  setObjectName("TReportProperties");
  setWindowTitle("Report Layout");
  setWhatsThis("Sets the report's paper, orientation and margins, and how each band is framed.");
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("PageControl");
  tabs_->addTab(makePage(), "Page");
  for (int i = 0; i < 4; ++i) tabs_->addTab(makeBandTab(i), kBandNames[i]);
  // The miniature is made after the tabs because it switches tabs on a click, and it reads vars_
  // directly.
  miniature_ = new TReportMiniature(vars_, ppi_, tabs_, this);

  auto* save = new QPushButton("Save", this);
  save->setObjectName("SaveButton");
  save->setWhatsThis("Keeps the layout and closes the window.");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setWhatsThis("Closes the window; the layout stays as it was.");
  auto* defaults = new QPushButton("Defaults", this);
  defaults->setObjectName("DefaultsButton");
  defaults->setWhatsThis(
      "Letter paper, portrait, half-inch margins, and no frame or shade on any band.");
  // No button becomes the dialog's automatic default, so Enter in a spin box does not close the
  // dialog.
  for (QPushButton* b : {save, cancel, defaults}) b->setAutoDefault(false);
  // Both end the dialog with their result code; nothing is written back here, the caller reads
  // vars() after Save.
  connect(save, &QPushButton::clicked, this, [this] { done(kReportPropertiesSave); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(kReportPropertiesCancel); });
  connect(defaults, &QPushButton::clicked, this, &TReportProperties::defaultsClick);
  const platform::HelpButtons helpButtons = platform::makeHelpButtons(
      this, help, kReportPropertiesHelpContext, "Opens the help page about the report layout.");

  auto* top = new QHBoxLayout;
  top->addWidget(tabs_, 1);
  top->addWidget(miniature_);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(helpButtons.mouseHelp);
  bottom->addStretch();
  for (QWidget* w : std::initializer_list<QWidget*>{save, cancel, defaults, helpButtons.help})
    bottom->addWidget(w);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(bottom);

  // Opening shows the report as it is; only a change recomputes it.
  const PaperMatch m = matchPaper(vars_.pageWidth, vars_.pageHeight, ppi_);
  // A page of neither known size shows as Letter in the layout text.
  layoutText_ =
      reports::layoutText(m.paper == ReportPaper::A4 ? ReportPaper::A4 : ReportPaper::Letter, m.landscape);
  // Fills every control from vars_ without writing anything back.
  showValues();
}

QWidget* TReportProperties::makePage() {
  auto* page = new QWidget(this);
  auto* orientation = new QGroupBox("Orientation", page);
  portrait_ = new QRadioButton("Portrait", orientation);
  portrait_->setObjectName("Portrait");
  portrait_->setWhatsThis("The page stands upright.");
  landscape_ = new QRadioButton("Landscape", orientation);
  landscape_->setObjectName("Landscape");
  landscape_->setWhatsThis("The page lies on its side.");
  auto* o = new QVBoxLayout(orientation);
  o->addWidget(portrait_);
  o->addWidget(landscape_);
  auto* size = new QGroupBox("Size", page);
  letter_ = new QRadioButton("Letter", size);
  letter_->setObjectName("LetterSize");
  letter_->setWhatsThis("Letter paper, 8.5 by 11 inches.");
  a4_ = new QRadioButton("A4", size);
  a4_->setObjectName("A4Size");
  a4_->setWhatsThis("A4 paper, 8.27 by 11.68 inches.");
  auto* s = new QVBoxLayout(size);
  s->addWidget(letter_);
  s->addWidget(a4_);
  auto* marginBox = new QGroupBox("Margins (in inches)", page);
  auto* form = new QFormLayout(marginBox);
  const char* names[] = {"LeftMargin", "TopMargin", "RightMargin", "BottomMargin"};
  const char* captions[] = {"Left", "Top", "Right", "Bottom"};
  for (int i = 0; i < 4; ++i) {
    auto* spin = new QDoubleSpinBox(marginBox);
    spin->setObjectName(names[i]);
    // Margins are kept between half an inch and two and a half inches, in 0.05-inch steps.
    spin->setRange(0.5, 2.5);
    spin->setSingleStep(0.05);
    spin->setDecimals(2);
    spin->setWhatsThis(
        QString("The %1 margin of the page, in inches.").arg(QString(captions[i]).toLower()));
    form->addRow(captions[i], spin);
    margins_[i] = spin;
    // Every margin change writes the whole dialog state back to vars_ at once.
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this] { takeValues(); });
  }
  for (QRadioButton* rb : {portrait_, landscape_, letter_, a4_}) {
    connect(rb, &QRadioButton::toggled, this, [this](bool on) {
      // Only the button that turns on reacts, so switching a pair causes one takeValues, not two.
      if (on) takeValues();
    });
  }
  auto* layout = new QVBoxLayout(page);
  auto* row = new QHBoxLayout;
  row->addWidget(orientation);
  row->addWidget(size);
  layout->addLayout(row);
  layout->addWidget(marginBox);
  layout->addStretch();
  return page;
}

QWidget* TReportProperties::makeBandTab(int band) {
  auto* tab = new QWidget(this);
  BandControls& c = bands_[band];
  const QString name = kBandNames[band];
  // Object names join band and side, e.g. HeaderTop or FooterRight.
  auto check = [&](const char* side) {
    auto* b = new QCheckBox(side, tab);
    b->setObjectName(name + side);
    b->setWhatsThis(QString("Draws a line along the %1 of the %2 band.")
                        .arg(QString(side).toLower(), name.toLower()));
    connect(b, &QCheckBox::toggled, this, [this] { takeValues(); });
    return b;
  };
  c.top = check("Top");
  c.left = check("Left");
  c.bottom = check("Bottom");
  c.right = check("Right");
  c.lineWidth = new QSpinBox(tab);
  c.lineWidth->setObjectName(name + "LineWidth");
  c.lineWidth->setRange(1, 3);
  c.lineWidth->setWhatsThis("The width of the band's lines, in hundredths of an inch.");
  c.shadePercent = new QSpinBox(tab);
  c.shadePercent->setObjectName(name + "ShadePercent");
  c.shadePercent->setRange(0, 100);
  c.shadePercent->setSingleStep(20);
  c.shadePercent->setWhatsThis(
      "How strongly the band is shaded in the shade colour: 0 not at all, 100 in the full colour.");
  c.shadeColor = new QPushButton("Shade Color", tab);
  c.shadeColor->setObjectName(name + "ShadeColor");
  c.shadeColor->setAutoDefault(false);
  c.shadeColor->setWhatsThis("Chooses the colour the band is shaded in.");
  for (QSpinBox* spin : {c.lineWidth, c.shadePercent})
    connect(spin, &QSpinBox::valueChanged, this, [this] { takeValues(); });
  // band is captured by value; the chosen colour lives in the band's controls until takeValues
  // copies it into vars_. No ui or a cancelled chooser leaves the colour as it was.
  connect(c.shadeColor, &QPushButton::clicked, this, [this, band] {
    QColor color = layout::toQColor(bands_[band].color);
    if (!ui_ || !ui_->chooseColor(&color)) return;
    bands_[band].color = layout::fromQColor(color);
    showColor(band);
    takeValues();
  });
  auto* borders = new QGroupBox("Borders", tab);
  auto* grid = new QGridLayout(borders);
  grid->addWidget(c.top, 0, 0);
  grid->addWidget(c.left, 0, 1);
  grid->addWidget(c.bottom, 1, 0);
  grid->addWidget(c.right, 1, 1);
  auto* form = new QFormLayout;
  form->addRow("Line Width", c.lineWidth);
  form->addRow("Shade Percent", c.shadePercent);
  form->addRow(c.shadeColor);
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(borders);
  layout->addLayout(form);
  layout->addStretch();
  return tab;
}

void TReportProperties::showColor(int band) {
  const QColor c = layout::toQColor(bands_[band].color);
  // The button shows a 16-pixel swatch of the band's shade colour.
  bands_[band].shadeColor->setIcon([&c] {
    QPixmap swatch(16, 16);
    swatch.fill(c);
    return QIcon(swatch);
  }());
}

void TReportProperties::showValues() {
  // showing_ mutes takeValues while the controls are set, since each setChecked and setValue fires
  // a signal that would copy half-updated controls into vars_.
  showing_ = true;
  const PaperMatch m = matchPaper(vars_.pageWidth, vars_.pageHeight, ppi_);
  portrait_->setChecked(!m.landscape);
  landscape_->setChecked(m.landscape);
  letter_->setChecked(m.paper == ReportPaper::Letter);
  a4_->setChecked(m.paper == ReportPaper::A4);
  // Stored margins are screen pixels, shown as inches: 48 at 96 ppi reads 0.50. A value outside
  // 0.5 to 2.5 shows clamped by the spin box, while vars_ keeps it until the next takeValues.
  const int lengths[] = {vars_.leftMargin, vars_.topMargin, vars_.rightMargin, vars_.bottomMargin};
  for (int i = 0; i < 4; ++i) margins_[i]->setValue(double(lengths[i]) / ppi_);
  for (int i = 0; i < 4; ++i) {
    const BandStyle& s = vars_.bands[i];
    BandControls& c = bands_[i];
    c.top->setChecked(s.top);
    c.left->setChecked(s.left);
    c.bottom->setChecked(s.bottom);
    c.right->setChecked(s.right);
    c.lineWidth->setValue(s.lineWidth);
    c.shadePercent->setValue(s.shadePercent);
    // The colour goes to the controls' copy, which the swatch and later takeValues read.
    c.color = s.shadeColor;
    showColor(i);
  }
  showing_ = false;
  // One repaint after all controls are set.
  miniature_->update();
}

void TReportProperties::takeValues() {
  if (showing_) return;
  // Any paper not A4 is written back as Letter.
  const ReportPaper paper = a4_->isChecked() ? ReportPaper::A4 : ReportPaper::Letter;
  const bool landscape = landscape_->isChecked();
  // Paper and orientation are applied to vars_ before the margins are written.
  setPaper(vars_, paper, landscape, ppi_);
  int* lengths[] = {&vars_.leftMargin, &vars_.topMargin, &vars_.rightMargin, &vars_.bottomMargin};
  // Inches to pixels, truncated toward zero: 0.75 at 96 ppi gives 72.
  for (int i = 0; i < 4; ++i) *lengths[i] = static_cast<int>(ppi_ * margins_[i]->value());
  // The layout text follows every change, not only paper changes.
  layoutText_ = reports::layoutText(paper, landscape);
  for (int i = 0; i < 4; ++i) {
    BandStyle& s = vars_.bands[i];
    const BandControls& c = bands_[i];
    s.top = c.top->isChecked();
    s.left = c.left->isChecked();
    s.bottom = c.bottom->isChecked();
    s.right = c.right->isChecked();
    s.lineWidth = c.lineWidth->value();
    s.shadePercent = c.shadePercent->value();
    s.shadeColor = c.color;
  }
  miniature_->update();
}

void TReportProperties::defaultsClick() {
  // Controls are reset with takeValues muted, then one takeValues at the end writes the finished
  // state; radio buttons sharing a group box uncheck their partner by themselves.
  showing_ = true;
  letter_->setChecked(true);
  portrait_->setChecked(true);
  for (QDoubleSpinBox* m : margins_) m->setValue(0.5);
  for (BandControls& c : bands_) {
    for (QCheckBox* b : {c.top, c.left, c.bottom, c.right}) b->setChecked(false);
    c.lineWidth->setValue(1);
    c.shadePercent->setValue(0);
    // clWhite with a 0 percent shade is the unshaded default.
    c.color = layout::clWhite;
  }
  // The swatches are refreshed here because the colour lives only in the controls' copy, which no
  // signal reports.
  for (int i = 0; i < 4; ++i) showColor(i);
  showing_ = false;
  takeValues();
}

}  // namespace reports
