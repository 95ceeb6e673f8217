/*
 * Shows a dialog for picking a picture file. It holds a folder tree, a file list filtered by the
 * chosen kind of picture, a preview, and two sizing options that exclude each other. Choosing a
 * folder in the tree sets folder_ and lists its files again; changing the kind lists them again
 * too. The current file row drives showPreview, which loads the picture into preview_ or sets an
 * error text that PicturePreview paints. runLoadImageDialog fills the dialog from the caller's
 * choice, starts it in the process's current directory, restores that directory afterwards, and
 * copies the result back only when the user accepts.
 */
#include "layout/image_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "layout/image_object.h"
#include "platform/help_buttons.h"
#include "platform/ui.h"

namespace layout {
namespace {

// Inches a photo is scaled to for the preview only.
constexpr double kPreviewInches = 2.0;

// Holds references to the dialog's preview_ and previewText_, not copies, so it paints whatever
// showPreview last stored there.
class PicturePreview : public QWidget {
 public:
  PicturePreview(const LayoutPicture& picture, const QString& text, QWidget* parent)
      : QWidget(parent), picture_(picture), text_(text) {
    setMinimumSize(160, 160);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // An error text is shown in place of the picture.
    if (!text_.isEmpty()) {
      p.setPen(Qt::black);
      p.drawText(rect(), Qt::AlignCenter, text_);
      return;
    }
    if (picture_.isEmpty()) return;
    // The whole picture, in proportion, inside the box.
    const QSize fitted =
        picture_.naturalSize().scaled(rect().adjusted(4, 4, -4, -4).size(), Qt::KeepAspectRatio);
    // Example: a 400x200 picture in a 160x160 widget fits the 152x152 inner area as 152x76, and
    // that rectangle is then centred.
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(rect().center());
    picture_.draw(p, target);
  }

 private:
  const LayoutPicture& picture_;
  const QString& text_;
};

// "*.BMP;*.WMF" of "Bitmaps (*.BMP;*.WMF)".
QStringList masksOf(const QString& choice) {
  // Example: "Photos (*.PNG;*.JPG)" gives {"*.PNG", "*.JPG"}. Text without a bracketed part falls
  // back to every known mask.
  const qsizetype open = choice.indexOf('(');
  const qsizetype close = choice.lastIndexOf(')');
  if (open < 0 || close < open) return LayoutPicture::fileMasks();
  return choice.mid(open + 1, close - open - 1).split(';', Qt::SkipEmptyParts);
}

}  // namespace

// Each entry's bracketed text is also its filter, because masksOf reads the masks back out of the
// shown text.
QStringList TLoadImageDialog::maskChoices() {
  return {QStringLiteral("All pictures (%1)").arg(LayoutPicture::fileMasks().join(';')),
          QStringLiteral("Bitmaps (*.BMP)"), QStringLiteral("Metafiles (*.WMF;*.EMF)"),
          QStringLiteral("Icons (*.ICO)"), QStringLiteral("Photos (*.PNG;*.JPG;*.JPEG;*.GIF)")};
}

TLoadImageDialog::TLoadImageDialog(const LoadImageChoice& start, const QString& folder,
                                   platform::Help* help, QWidget* parent)
    : QDialog(parent),
      model_(new QFileSystemModel(this)),
      tree_(new QTreeView(this)),
      files_(new QListWidget(this)),
      masks_(new QComboBox(this)),
      stretch_(new QCheckBox(QStringLiteral("Stretch"), this)),
      autoSize_(new QCheckBox(QStringLiteral("AutoSize"), this)) {
  setWindowTitle(QStringLiteral("Load Image File (BMP/WMF)"));
  // The tree lists only folders and drives; files appear in the list beside it.
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(QDir::rootPath());
  tree_->setObjectName("FolderTree");
  tree_->setModel(model_);
  // Only the name column stays visible.
  for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->setHeaderHidden(true);
  tree_->setWhatsThis(
      QStringLiteral("The folders of this computer. Choose the folder that holds "
                     "the picture; its pictures are listed beside it."));
  files_->setObjectName("FileList");
  // Wide enough for about 28 average characters.
  files_->setMinimumWidth(files_->fontMetrics().horizontalAdvance(QString(28, QLatin1Char('x'))));
  files_->setWhatsThis(
      QStringLiteral("The pictures in the chosen folder. Select one to see it "
                     "in the preview; double-click it to load it."));
  masks_->setObjectName("MaskBox");
  masks_->addItems(maskChoices());
  // The list of kinds is long; it must not take the file list's width.
  masks_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  masks_->setMinimumContentsLength(16);
  masks_->setWhatsThis(
      QStringLiteral("The kinds of picture listed. Names match whether they "
                     "are written in capitals or not."));
  // Because the preview paints by reference, showPreview only has to change the two members and
  // call update.
  previewBox_ = new PicturePreview(preview_, previewText_, this);
  previewBox_->setObjectName("Preview");
  previewBox_->setWhatsThis(QStringLiteral("The selected picture as it will look."));
  stretch_->setObjectName("StretchCheck");
  stretch_->setChecked(start.stretch);
  stretch_->setWhatsThis(QStringLiteral("Stretch the picture over the whole object."));
  autoSize_->setObjectName("AutoSizeCheck");
  // The toggled handlers are connected only further down, so the exclusion is applied by hand
  // here. A start with both flags set keeps Stretch and clears AutoSize.
  autoSize_->setChecked(start.autoSize && !start.stretch);
  autoSize_->setWhatsThis(QStringLiteral("Make the object as large as the picture."));
  // The two options exclude each other.
  connect(stretch_, &QCheckBox::toggled, this, [this](bool on) {
    // Only switching one option on clears the other, so both may be off.
    if (on) autoSize_->setChecked(false);
  });
  connect(autoSize_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) stretch_->setChecked(false);
  });

  // An invalid index, as when the selection is cleared, leaves the folder and the list as they
  // are.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            if (index.isValid()) {
              folder_ = model_->filePath(index);
              listFiles();
            }
          });
  connect(masks_, &QComboBox::currentIndexChanged, this, [this] { listFiles(); });
  connect(files_, &QListWidget::currentRowChanged, this, [this] { showPreview(); });
  // Double-clicking accepts with that file current, so choice returns it.
  connect(files_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  ok->setWhatsThis(QStringLiteral("Load the selected picture into the object."));
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName("CancelButton");
  cancel->setWhatsThis(QStringLiteral("Close the window and leave the object as it was."));
  const platform::HelpButtons helpButtons = platform::makeHelpButtons(
      this, help, kHelpLoadImage, QStringLiteral("Read about loading pictures."));
  buttons->addButton(helpButtons.help, QDialogButtonBox::HelpRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* options = new QGroupBox(QStringLiteral(" Options "), this);
  auto* optionRows = new QVBoxLayout(options);
  optionRows->addWidget(stretch_);
  optionRows->addWidget(autoSize_);
  auto* left = new QVBoxLayout;
  left->addWidget(tree_);
  left->addWidget(masks_);
  auto* right = new QVBoxLayout;
  right->addWidget(previewBox_);
  right->addWidget(options);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 2);
  top->addWidget(files_, 2);
  top->addLayout(right, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(helpButtons.mouseHelp);
  bottom->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(bottom);
  resize(640, 360);
  // This runs after the connections are made: setting the tree's current index fires
  // currentChanged, which sets folder_ and lists the files.
  setFolder(folder);
}

void TLoadImageDialog::setFolder(const QString& folder) {
  // If the model gives no valid index, nothing is selected and the file list stays empty.
  const QModelIndex index = model_->index(QDir(folder).absolutePath());
  if (!index.isValid()) return;
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index);
  // When currentChanged has already set folder_, this check keeps the files from being listed a
  // second time.
  if (folder_ != model_->filePath(index)) {
    folder_ = model_->filePath(index);
    listFiles();
  }
}

// Files are sorted by name without regard to case. Each one is matched by its suffix only: "*."
// plus the suffix is compared with the masks without regard to case, so photo.jpg matches *.JPG.
void TLoadImageDialog::listFiles() {
  const QStringList masks = masksOf(masks_->currentText());
  QStringList names;
  for (const QFileInfo& info :
       QDir(folder_).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
    const QString suffix = QStringLiteral("*.") + info.suffix();
    if (masks.contains(suffix, Qt::CaseInsensitive)) names << info.fileName();
  }
  files_->clear();
  files_->addItems(names);
  // After the list is refilled no row is current, so this leaves the preview blank.
  showPreview();
}

// Pictures load at a 2-inch scale for the preview only. A failed load leaves preview_ empty and
// shows the error text; with no current file both are empty and the box is blank.
void TLoadImageDialog::showPreview() {
  preview_.clear();
  previewText_.clear();
  const QListWidgetItem* item = files_->currentItem();
  if (item && !preview_.loadFromFile(QDir(folder_).filePath(item->text()),
                                     QSizeF(kPreviewInches, kPreviewInches)))
    previewText_ = QString::fromLatin1(kErrorLoadingFile);
  previewBox_->update();
}

LoadImageChoice TLoadImageDialog::choice() const {
  LoadImageChoice c;
  const QListWidgetItem* item = files_->currentItem();
  // With no current file the path stays empty.
  if (item) c.path = QDir(folder_).filePath(item->text());
  c.stretch = stretch_->isChecked();
  c.autoSize = autoSize_->isChecked();
  return c;
}

// ui may be null, and then the dialog has no parent window. The current directory is restored
// whatever the result, and *choice is left untouched on cancel.
bool runLoadImageDialog(LoadImageChoice* choice, platform::Ui* ui, platform::Help* help) {
  const QString current = QDir::currentPath();
  TLoadImageDialog dialog(*choice, current, help, ui ? ui->parentWindow() : nullptr);
  const bool ok = dialog.exec() == QDialog::Accepted;
  QDir::setCurrent(current);
  if (!ok) return false;
  *choice = dialog.choice();
  return true;
}

}  // namespace layout
