/*
 * Builds the Address Filter dialog: one line edit per filter criterion, each placed over its field
 * of the record view so that the filter looks like the record page, plus a Tagged box. When the
 * view has been laid out, placeBoxes copies each editor's and label's geometry; before that,
 * layOutBoxes puts the boxes in a two-column grid. Test, Clear and Ok write the boxes into the
 * shared Filter through values() and run applyFilter. filterButtonClick opens the dialog from the
 * main window and afterwards applies either the accepted values or the ones in force before.
 */
#include "mainwindow/address_query_form.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <algorithm>

#include "data/apollo.h"
#include "data/placement.h"
#include "mainwindow/record_view.h"
#include "mainwindow/taddress_main.h"
#include "platform/help.h"
#include "platform/ui.h"

namespace mainwindow {

namespace {

// The record view's field under each criterion box, in the criteria's order.
// The Date box sits over the record's shown date.
struct BoxPlace {
  // The object name of the record view's editor that the box is placed over; DATE is looked up
  // apart, as a label.
  const char* field;
  const char* about;  // what the box compares, for its What's This text
};

// Entry i places box i, so the entries must follow the criteria's order by index.
const std::array<BoxPlace, data::kFilterCriterionCount> kPlaces = {{
    {"LNAME", "last name"},
    {"FNAME", "first name"},
    {"TITLE", "job title"},
    {"ORG", "organisation"},
    {"STREET", "first address line"},
    {"STREET2", "second address line"},
    {"ZIP", "ZIP or postal code"},
    {"CITY", "city followed by the state"},
    {"STATE", "state or province"},
    {"COUNTRY", "country"},
    {"PHONE", "first telephone number"},
    {"PHONE2", "second telephone number"},
    {"FAX", "fax number"},
    {"EMAIL", "e-mail address"},
    {"USER1", "first comment"},
    {"USER2", "second comment"},
    {"DATE", "date (typed as YYYYMMDD)"},
    {"CODES", "codes"},
}};

// Room above the boxes, as the form leaves it.
constexpr int kTopOffset = 25;

// Shown under the boxes; each box's What's This gives the same rules at more length.
const char* kHint =
    "Hint: to look for only part of a value, first type in a $ and then the value to look for. "
    "As an example, to find all records containing the code letter C in the Codes field, type in "
    "$C. Right click on any field or press HELP for more helpful tips";

const char* kDateHint =
    "Note: enter dates in the form: YYYYMMDD\r(i.e. 19970428 for April 28, 1997)";

// Each box's What's This: the common criterion syntax, naming the field the box compares.
QString boxWhatsThis(const char* about) {
  return QString("Shows only records whose ") + about +
         " starts with what you type here; letter case does not matter. Start with >, >=, < "
         "or <= to compare instead, or with $ to find the text anywhere in the field. Separate "
         "values with ; to accept either, with + to require both, with ^ to exclude the values "
         "after it. Leave the box empty to accept any value.";
}

// The widget of the record view a box takes its place from, and its label.
QWidget* sourceOf(const RecordView& view, const char* field) {
  // The record's date is a label in the view, not an editor, so it is found by object name.
  if (QString(field) == "DATE") return view.findChild<QLabel*>("DateLabel");
  return view.editor(field);
}

QWidget* sourceLabelOf(const RecordView& view, QWidget* source, const char* field) {
  // The date's caption is the view's date button, not a buddy label.
  if (QString(field) == "DATE") return view.dateButton();
  // Any other caption is the label whose buddy is the editor; null when there is none.
  for (QLabel* l : view.findChildren<QLabel*>())
    if (l->buddy() == source) return l;
  return nullptr;
}

QString captionOf(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
  return QString();
}

QRect placeIn(const RecordView& view, QWidget* w) {
  // The rectangle in view coordinates, moved down by kTopOffset. Example: an editor at (120, 40)
  // in the view gives a box at (120, 65).
  return QRect(w->mapTo(&view, QPoint(0, 0)), w->size()).translated(0, kTopOffset);
}

// The view's editors have real places only once it has been laid out; before
// that every one of them stands in the corner.
bool laidOut(const RecordView& view) {
  QWidget* last = view.editor("LNAME");
  QWidget* street = view.editor("STREET");
  // A zero width, or two different editors at the same point, means the view has not been laid
  // out.
  return last && street && last->width() > 0 &&
         last->mapTo(&view, QPoint()) != street->mapTo(&view, QPoint());
}

}  // namespace

TAddressQueryForm::TAddressQueryForm(const RecordView& view, const QueryFormTarget& target,
                                     platform::Help& help, QWidget* parent)
    : QDialog(parent), target_(target), help_(help) {
  setObjectName("TAddressQueryForm");
  setWindowTitle("Address Filter");
  setWhatsThis(
      "Type what the records you want to see must hold; only those records are shown until "
      "you clear the filter.");

  auto* area = new QWidget(this);
  area->setObjectName("BoxArea");
  area->setWhatsThis(
      "The boxes where you type what the records to show must hold, each in the "
      "place of its field on the record page.");
  // Boxes and labels are made in the order of kFilterCriteria and kPlaces; values() and setValues
  // rely on index i meaning the same criterion in each.
  for (int i = 0; i < data::kFilterCriterionCount; ++i) {
    auto* box = new QLineEdit(area);
    box->setObjectName(data::kFilterCriteria[i].box);
    box->setMaxLength(255);
    box->setWhatsThis(boxWhatsThis(kPlaces[i].about));
    // A right-click shows the box's What's This at the click instead of a context menu, as the
    // hint text promises.
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QLineEdit::customContextMenuRequested, box, [box](const QPoint& at) {
      QWhatsThis::showText(box->mapToGlobal(at), box->whatsThis(), box);
    });
    boxes_[i] = box;
    auto* label = new QLabel(area);
    label->setObjectName(QString(data::kFilterCriteria[i].box) + "Label");
    label->setBuddy(box);
    labels_[i] = label;
  }
  QLineEdit* date = boxes_[data::kFilterDate];
  date->setToolTip(platform::displayLineBreaks(kDateHint));
  // The form watches the Date box's focus to show and hide the date note (see eventFilter).
  date->installEventFilter(this);
  dateNote_ = new QLabel("(YYYYMMDD)", area);
  dateNote_->setObjectName("DateNote");
  dateNote_->hide();
  tagged_ = new QCheckBox("Tagged", area);
  tagged_->setObjectName("qTagged");
  tagged_->setWhatsThis("Tick to show only the records you have tagged.");

  if (laidOut(view)) {
    placeBoxes(view, area);
  } else {
    layOutBoxes(view, area);
  }

  auto* hint = new QLabel(kHint, this);
  hint->setObjectName("HintLabel");
  hint->setWordWrap(true);
  hint->setWhatsThis("How to type criteria that look for part of a value.");
  matches_ = new QLabel(this);
  matches_->setObjectName("MatchLabel");
  matches_->setWhatsThis("How many records the criteria match after Test.");

  auto* test = new QPushButton("Te&st", this);
  test->setObjectName("TestButton");
  test->setWhatsThis("Applies the criteria and shows how many records match them.");
  auto* clear = new QPushButton("&Clear", this);
  clear->setObjectName("ClearButton");
  clear->setWhatsThis("Empties every box, so that every record shows again.");
  auto* ok = new QPushButton("Ok", this);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  ok->setWhatsThis("Applies the criteria and closes the window.");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setWhatsThis("Closes the window and keeps the filter you had before.");
  auto* helpButton = new QPushButton("&Help", this);
  helpButton->setObjectName("HelpButton");
  helpButton->setWhatsThis("Opens the help page about filters, with more examples.");
  auto* mouseHelp = new QToolButton(this);
  mouseHelp->setObjectName("MouseHelpButton");
  mouseHelp->setText("?");
  mouseHelp->setWhatsThis("Click here, then on any control, to read what it does.");

  connect(test, &QPushButton::clicked, this, &TAddressQueryForm::testClick);
  connect(clear, &QPushButton::clicked, this, &TAddressQueryForm::clearClick);
  connect(ok, &QPushButton::clicked, this, &TAddressQueryForm::okClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // One lambda serves both the Help button and F1.
  auto showHelp = [this] { help_.showContext(kAddressQueryHelpContext); };
  connect(helpButton, &QPushButton::clicked, this, showHelp);
  connect(mouseHelp, &QToolButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, showHelp);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(mouseHelp);
  buttons->addWidget(matches_, 1);
  buttons->addWidget(test);
  buttons->addWidget(clear);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(helpButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(area, 1);
  layout->addWidget(hint);
  layout->addLayout(buttons);

  boxes_[data::kFilterLast]->setFocus();
}

void TAddressQueryForm::placeBoxes(const RecordView& view, QWidget* area) {
  QRect bounds;
  QRect dateRect;
  for (int i = 0; i < data::kFilterCriterionCount; ++i) {
    QWidget* source = sourceOf(view, kPlaces[i].field);
    // A field the view does not have leaves its box and label unplaced.
    if (!source) continue;
    const QRect r = placeIn(view, source);
    boxes_[i]->setGeometry(r);
    // bounds gathers every placed rectangle, so the area can be sized to hold them all.
    bounds |= r;
    if (i == data::kFilterDate) dateRect = r;
    if (QWidget* label = sourceLabelOf(view, source, kPlaces[i].field)) {
      labels_[i]->setText(captionOf(label));
      const QRect lr = placeIn(view, label);
      labels_[i]->setGeometry(lr);
      bounds |= lr;
    }
  }
  if (QWidget* t = view.tagged()) {
    const QRect r = placeIn(view, t);
    tagged_->setGeometry(r);
    bounds |= r;
  }
  // The date note goes under the Date box, and the form must hold it.
  const QSize note = dateNote_->sizeHint();
  // Example: a Date box whose bottom is at 300 puts the note's top at 302, at the box's left edge.
  const QRect noteRect(dateRect.left(), dateRect.bottom() + 2, note.width(), note.height());
  dateNote_->setGeometry(noteRect);
  bounds |= noteRect;
  // Leaves 8 pixels of margin right of and below the furthest widget.
  area->setMinimumSize(bounds.right() + 8, bounds.bottom() + 8);

  // Tab walks the boxes as they stand, top to bottom, left to right.
  QList<QWidget*> order(boxes_.begin(), boxes_.end());
  order << tagged_;
  // Sorts by y, then x; stable_sort keeps the criteria's order for widgets at the same point.
  std::stable_sort(order.begin(), order.end(), [](QWidget* a, QWidget* b) {
    return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
  });
  // Chains each widget to the next, so Tab walks the sorted list.
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TAddressQueryForm::layOutBoxes(const RecordView& view, QWidget* area) {
  // The main window has not been shown yet, so there are no places to copy:
  // the boxes go in two columns in the criteria's order.
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(0, kTopOffset, 0, 0);
  for (int i = 0; i < data::kFilterCriterionCount; ++i) {
    QWidget* source = sourceOf(view, kPlaces[i].field);
    QWidget* label = source ? sourceLabelOf(view, source, kPlaces[i].field) : nullptr;
    // Without a label in the view, the field's name stands as the caption.
    labels_[i]->setText(label ? captionOf(label) : QString(kPlaces[i].field));
    const int row = i / 2;
    // Criterion i has its label in grid row (i / 2) * 2, column (i % 2) * 2, and its box one
    // column to the right; odd rows stay free for the date note. Example: criterion 5 sits in row
    // 4, label in column 2, box in column 3.
    const int column = (i % 2) * 2;
    grid->addWidget(labels_[i], row * 2, column);
    grid->addWidget(boxes_[i], row * 2, column + 1);
    if (i == data::kFilterDate) grid->addWidget(dateNote_, row * 2 + 1, column + 1);
  }
  // Row kFilterCriterionCount + 1 lies below every criterion row and the note row, in the column
  // of the left boxes.
  grid->addWidget(tagged_, data::kFilterCriterionCount + 1, 1);
}

void TAddressQueryForm::setValues(const data::FilterValues& values) {
  // Text i goes to box i; values() reads them back in the same order.
  for (int i = 0; i < data::kFilterCriterionCount; ++i) boxes_[i]->setText(values.texts[i]);
  tagged_->setChecked(values.taggedOnly);
}

data::FilterValues TAddressQueryForm::values() const {
  data::FilterValues v;
  for (int i = 0; i < data::kFilterCriterionCount; ++i) v.texts[i] = boxes_[i]->text();
  v.taggedOnly = tagged_->isChecked();
  return v;
}

void TAddressQueryForm::testClick() {
  matches_->setText("Searching...");
  // repaint draws "Searching..." at once, since applyFilter runs before control returns to the
  // event loop.
  matches_->repaint();
  data::Filter& filter = *target_.filter;
  filter.values = values();
  const uint32_t count = filter.applyFilter(*target_.apollo, *target_.ui, target_.globalTagId);
  // An empty expression after applyFilter is shown as "No filter set" instead of a count.
  matches_->setText(filter.expression.isEmpty() ? QString("No filter set")
                                                : QString::number(count) + " matches");
  // The cursor goes to the first record of the filtered result.
  target_.apollo->cursor()->first();
}

void TAddressQueryForm::clearClick() {
  for (QLineEdit* box : boxes_) box->clear();
  tagged_->setChecked(false);
  // Runs Test at once, so clearing takes effect and the count shows.
  testClick();
}

void TAddressQueryForm::okClick() {
  testClick();
  // A criterion the filter cannot use was refused with a message: the form
  // stays, with everything typed, for the user to change it.
  const data::Filter& filter = *target_.filter;
  if (filter.refused) {
    // A refusedCriterion below 0 leaves the focus where it is.
    if (filter.refusedCriterion >= 0) boxes_[filter.refusedCriterion]->setFocus();
    return;
  }
  accept();
}

bool TAddressQueryForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == boxes_[data::kFilterDate]) {
    if (event->type() == QEvent::FocusIn) dateNote_->show();
    if (event->type() == QEvent::FocusOut) dateNote_->hide();
  }
  // The event is handed on to QDialog's filter, not consumed here.
  return QDialog::eventFilter(watched, event);
}

void filterButtonClick(TAddressMain& window) {
  data::RecordCursor& cursor = window.tableQPW();
  // An open cursor that is not browsing (one being edited) gets a beep and no dialog.
  if (cursor.isOpen() && cursor.state() != xbase::EditState::kBrowse) {
    window.services().ui->beep();
    return;
  }
  if (!cursor.isOpen()) return;
  data::Filter& filter = window.filter();
  // The filter in force before the dialog, applied again on Cancel.
  const data::FilterValues before = filter.values;
  platform::Ui& ui = *window.services().ui;
  QueryFormTarget target{&filter, &window.apollo1(), &ui, window.globalTagId()};
  TAddressQueryForm form(*window.recordView(), target, *window.services().help, &window);
  form.setValues(before);
  data::centerForm(&form, &window);
  // Test writes into filter.values, so a result other than Accepted must put the earlier values
  // back explicitly.
  filter.values = form.exec() == QDialog::Accepted ? form.values() : before;
  // Applied once more in either case, since Test may have applied other values in between.
  filter.applyFilter(window.apollo1(), ui, window.globalTagId());
  window.setButtons();
}

}  // namespace mainwindow
