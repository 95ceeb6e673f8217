/*
 * The label-template picker. Each change to the four choices rebuilds a view through the engine,
 * refills the list from the template cursor and keeps one LabelDefinition per list item in rows_,
 * so list rows and rows_ share indices. The highlighted row drives the six size texts and the
 * sheet picture through showCurrent. The constructor sets the combos from the given definition
 * before it connects their change signals, so those settings do not each rebuild the view. Ok
 * accepts only while a row is highlighted. TSheetPicture scales the sheet to fit the widget,
 * centres it and draws each label cell in the definition's shape.
 */
#include "labels/select_label_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "labels/label_template_query.h"
#include "labels/stock_window_buttons.h"

namespace labels {

// --- TSheetPicture ---------------------------------------------------------------

TSheetPicture::TSheetPicture(QWidget* parent) : QWidget(parent) {
  setObjectName("SheetPicture");
  setWhatsThis("The sheet of the highlighted template with its labels.");
  setMinimumSize(120, 150);
}

void TSheetPicture::setSheet(const std::optional<LabelDefinition>& def) {
  def_ = def;
  update();
}

void TSheetPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  // Without a definition, or with a zero or negative sheet size, only the background is drawn.
  // This also keeps the scale below from dividing by zero.
  if (!def_ || def_->sheetWidth <= 0 || def_->sheetDepth <= 0) return;
  const LabelDefinition& d = *def_;
  // The smaller of the two ratios keeps the whole sheet inside a 4-pixel margin on each side. For
  // example, a 170 x 220 widget and an 8.5 x 11 sheet give min(162/8.5, 212/11) = min(19.06,
  // 19.27) = 19.06, so the sheet fills the width.
  const double scale =
      std::min((width() - 8) / double(d.sheetWidth), (height() - 8) / double(d.sheetDepth));
  // The space the scaled sheet leaves over is split equally on both sides, which centres the
  // sheet.
  const QRectF sheet((width() - d.sheetWidth * scale) / 2, (height() - d.sheetDepth * scale) / 2,
                     d.sheetWidth * scale, d.sheetDepth * scale);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(sheet);
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.setBrush(QColor(0xE8, 0xE8, 0xE8));
  for (int i = 0; i < cellCount(d); ++i) {
    const QRectF c = cellRect(d, i);
    // Each cell is scaled by the same factor as the sheet and shifted by the sheet's top-left
    // corner.
    const QRectF r(sheet.left() + c.left() * scale, sheet.top() + c.top() * scale,
                   c.width() * scale, c.height() * scale);
    // Shape codes are compared after trimming blanks. "EL" is drawn as an ellipse, "SR" as a plain
    // rectangle, and any other value as a rectangle with rounded corners.
    if (d.shape.trimmed() == "EL") {
      p.drawEllipse(r);
    } else if (d.shape.trimmed() == "SR") {
      p.drawRect(r);
    } else {
      // The corner radius is one eighth of the cell's shorter side, so an 80 x 40 pixel cell gets
      // 5-pixel corners.
      const double radius = std::min(r.width(), r.height()) / 8;
      p.drawRoundedRect(r, radius, radius);
    }
  }
}

// --- TSelectLabel ----------------------------------------------------------------

namespace {

QLabel* valueLabel(const char* name, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setMinimumWidth(50);
  return l;
}

// Always three decimals: 1 shows as "1.000" and 2.625 as "2.625".
QString inches(double v) {
  return QString::number(v, 'f', 3);
}

}  // namespace

TSelectLabel::TSelectLabel(data::RecordCursor& templates, data::Apollo& engine,
                           const LabelDefinition& def, platform::Help* help, QWidget* parent)
    : QDialog(parent), cursor_(templates), engine_(engine) {
  setObjectName("TSelectLabel");
  setWindowTitle("Select Label Template");
  setWhatsThis("Picks the label stock of the design from the catalogue of label products.");

  manufacturer_ = new QComboBox(this);
  manufacturer_->setObjectName("ManufacturerCombo");
  manufacturer_->addItems(manufacturerEntries());
  manufacturer_->setWhatsThis("The maker of the stock and the kind of printer it is made for.");
  productType_ = new QComboBox(this);
  productType_->setObjectName("ProductTypeCombo");
  productType_->addItems(productTypeEntries());
  productType_->setWhatsThis("The kind of product; All lists every kind.");
  european_ = new QCheckBox("European paper sizes only (A4, A5)", this);
  european_->setObjectName("EuropeanBox");
  european_->setWhatsThis("Lists only stock on A4 or A5 sheets.");
  search_ = new QLineEdit(this);
  search_->setObjectName("SearchEdit");
  search_->setPlaceholderText("Product number or description");
  search_->setWhatsThis(
      "Lists only templates whose description holds every word typed here, such as a product "
      "number (5160) or a word of the description (Shipping).");
  searchNote_ = new QLabel(this);
  searchNote_->setObjectName("SearchNote");
  searchNote_->setWhatsThis("Why a word of the search is not used.");
  searchNote_->hide();

  list_ = new QListWidget(this);
  list_->setObjectName("TemplateList");
  list_->setWhatsThis("The templates that match; the highlighted one is chosen with Ok.");
  height_ = valueLabel("LabelHeightText", this);
  width_ = valueLabel("LabelWidthText", this);
  across_ = valueLabel("AcrossText", this);
  down_ = valueLabel("DownText", this);
  paperWidth_ = valueLabel("PaperWidthText", this);
  paperHeight_ = valueLabel("PaperHeightText", this);
  height_->setWhatsThis("The height of one label, in inches.");
  width_->setWhatsThis("The width of one label, in inches.");
  across_->setWhatsThis("Labels in a row.");
  down_->setWhatsThis("Rows on a sheet.");
  paperWidth_->setWhatsThis("The width of the sheet as it is printed, in inches.");
  paperHeight_->setWhatsThis("The height of the sheet as it is printed, in inches.");
  picture_ = new TSheetPicture(this);

  // The shared row wires Cancel itself but leaves Ok unconnected, so this dialog adds its own
  // check below.
  const StockWindowButtons buttons = makeStockWindowButtons(
      this, help, kSelectLabelHelpContext, "Opens the help page about label templates.",
      "Takes the highlighted template as the design's stock.");
  ok_ = buttons.ok;
  // With no highlighted row, Ok does nothing and the dialog stays open.
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (chosen()) accept();
  });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { showCurrent(); });
  // A double-click goes through Ok's click, so it makes the same check before accepting.
  connect(list_, &QListWidget::itemDoubleClicked, ok_, &QPushButton::click);

  auto* choices = new QFormLayout;
  choices->addRow("Manufacturer", manufacturer_);
  choices->addRow("Product Type", productType_);
  choices->addRow(QString(), european_);
  choices->addRow("Search", search_);
  choices->addRow(QString(), searchNote_);
  auto* sizes = new QFormLayout;
  sizes->addRow("Label Height", height_);
  sizes->addRow("Label Width", width_);
  sizes->addRow("Across", across_);
  sizes->addRow("Down", down_);
  sizes->addRow("Paper Width", paperWidth_);
  sizes->addRow("Paper Height", paperHeight_);
  auto* right = new QVBoxLayout;
  right->addLayout(sizes);
  right->addWidget(picture_, 1);
  auto* listBox = new QVBoxLayout;
  listBox->addWidget(new QLabel("Description", this));
  listBox->addWidget(list_, 1);
  auto* middle = new QHBoxLayout;
  middle->addLayout(listBox, 2);
  middle->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addLayout(middle, 1);
  layout->addLayout(buttons.row);
  resize(620, 460);

  // This runs before the change signals below are connected, so setting both combos builds the
  // view only once, inside this call.
  positionLabelCombos(def);

  connect(manufacturer_, &QComboBox::currentIndexChanged, this, [this] { buildLabelQuery(); });
  connect(productType_, &QComboBox::currentIndexChanged, this, [this] { buildLabelQuery(); });
  connect(european_, &QCheckBox::toggled, this, [this] { buildLabelQuery(); });
  connect(search_, &QLineEdit::textChanged, this, [this] { buildLabelQuery(); });
}

void TSelectLabel::positionLabelCombos(const LabelDefinition& def) {
  const TemplatePosition pos =
      labels::positionLabelCombos(def.manufacturer, def.printer, def.productType);
  manufacturer_->setCurrentText(pos.manufacturerEntry);
  productType_->setCurrentText(pos.productTypeEntry);
  buildLabelQuery();
  // The template is looked for only when the position asks for it and the view has rows.
  if (!pos.seekTemplate || rows_.empty()) return;
  // Forward to the definition's own template, or to the end of the list.
  int row = 0;
  while (row < int(rows_.size()) - 1 && rows_[row].description != def.templateDescription) ++row;
  // With duplicate descriptions the first match is taken. If the row is already current, no
  // currentRowChanged fires, but buildLabelQuery has already shown row 0.
  list_->setCurrentRow(row);
}

void TSelectLabel::buildLabelQuery() {
  bool refused = false;
  query_ = labels::buildLabelQuery(manufacturer_->currentText(), productType_->currentText(),
                                   european_->isChecked(), search_->text(), &refused);
  searchNote_->setText(refused ? "A word holding \", ' and ] together cannot be searched for."
                               : QString());
  searchNote_->setVisible(refused);
  // The view is applied through the engine over the same table that cursor_ walks next.
  engine_.query(query_);
  rows_.clear();
  // Updates and signals stay off while the list is cleared and refilled, so no currentRowChanged
  // reaches showCurrent while rows_ and the items disagree. One showCurrent call at the end
  // refreshes the sizes and the picture instead.
  list_->setUpdatesEnabled(false);
  list_->blockSignals(true);
  list_->clear();
  // An empty view skips the walk, leaving rows_ and the list empty.
  const bool rowsInView = engine_.queryRecCount() > 0;
  if (rowsInView) {
    for (cursor_.first(); !cursor_.eof(); cursor_.next()) {
      rows_.push_back(readLabelDefinition(cursor_));
      list_->addItem(rows_.back().description);
    }
  }
  // The first row is highlighted while signals are still blocked; showCurrent below picks it up.
  if (!rows_.empty()) list_->setCurrentRow(0);
  list_->blockSignals(false);
  list_->setUpdatesEnabled(true);
  // An empty view leaves nothing to choose: only Cancel is left.
  ok_->setEnabled(!rows_.empty());
  list_->setEnabled(!rows_.empty());
  showCurrent();
}

// Returns a copy of the entry behind the current list row, or nothing when no row is current or
// the row lies outside rows_.
std::optional<LabelDefinition> TSelectLabel::chosen() const {
  const int row = list_->currentRow();
  if (row < 0 || row >= int(rows_.size())) return std::nullopt;
  return rows_[row];
}

// When nothing is chosen, every size text is blanked and the picture is cleared.
void TSelectLabel::showCurrent() {
  const std::optional<LabelDefinition> t = chosen();
  height_->setText(t ? inches(t->labelHeight) : QString());
  width_->setText(t ? inches(t->labelWidth) : QString());
  across_->setText(t ? QString::number(t->across) : QString());
  down_->setText(t ? QString::number(t->down) : QString());
  paperWidth_->setText(t ? inches(t->sheetWidth) : QString());
  paperHeight_->setText(t ? inches(t->sheetDepth) : QString());
  picture_->setSheet(t);
}

}  // namespace labels
