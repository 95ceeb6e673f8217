// The "Load Image File (BMP/WMF)" window as the user works it from the
// picture object's menu: the folder tree, the file list and its masks
// without regard to case, the preview and its error text, the two options,
// Help, Ok and Cancel, and the program's current folder afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtEndian>

#include "layout/image_dialog.h"
#include "layout/image_object.h"
#include "layout/layout_test_host.h"

namespace layout {
namespace {

const QString kPictures = QStringLiteral(QP_FIXTURES "/pictures/");

// Works the next modal dialog with `work`, then presses the named button.
void whenShown(std::function<void(TLoadImageDialog*)> work, const char* button) {
  QTimer::singleShot(0, [work, button] {
    auto* d = qobject_cast<TLoadImageDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    work(d);
    d->findChild<QPushButton*>(button)->click();
  });
}

QStringList listed(TLoadImageDialog* d) {
  QStringList out;
  for (int i = 0; i < d->fileList()->count(); ++i) out << d->fileList()->item(i)->text();
  return out;
}

void select(TLoadImageDialog* d, const QString& name) {
  const auto found = d->fileList()->findItems(name, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << name.toStdString();
  d->fileList()->setCurrentItem(found[0]);
}

class LoadImageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setScreenPixelsPerInch(96);
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("art"));
    ASSERT_TRUE(QFile::copy(kPictures + "bits24.bmp", dir.filePath("RED.BMP")));
    ASSERT_TRUE(QFile::copy(kPictures + "rle8.bmp", dir.filePath("art/small.Bmp")));
    ASSERT_TRUE(QFile::copy(kPictures + "clip.wmf", dir.filePath("art/clip.WMF")));
    ASSERT_TRUE(QFile::copy(kPictures + "clip.emf", dir.filePath("art/clip.emf")));
    QFile broken(dir.filePath("art/broken.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("BM and nothing else");
    broken.close();
    QFile notes(dir.filePath("art/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    host.adopt(image);
    image.setBounds(10, 10, 96, 96);
  }
  void TearDown() override { QDir::setCurrent(previous); }

  // Runs the menu's "Load Image From Disk".
  void loadFromMenu() {
    for (QAction* a : image.objectMenu()->actions())
      if (a->text() == "Load Image From Disk") a->trigger();
  }

  QTemporaryDir dir;
  QString previous;
  TestHost host;
  TGImage image;
};

TEST_F(LoadImageDialogTest, ListsPicturesOfTheChosenFolderAndLoadsTheSelectedOne) {
  whenShown(
      [this](TLoadImageDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Load Image File (BMP/WMF)");
        EXPECT_EQ(QDir(d->folder()), QDir(dir.path()));
        EXPECT_EQ(listed(d), QStringList({"RED.BMP"}));
        EXPECT_TRUE(d->stretchBox()->isChecked());  // preset from the object
        EXPECT_FALSE(d->autoSizeBox()->isChecked());
        // The folder tree stands for the drive box and folder list.
        auto* model = static_cast<QFileSystemModel*>(d->folderTree()->model());
        d->folderTree()->setCurrentIndex(model->index(dir.filePath("art")));
        EXPECT_EQ(listed(d), QStringList({"broken.bmp", "clip.emf", "clip.WMF", "small.Bmp"}));
        d->maskBox()->setCurrentIndex(2);  // metafiles
        EXPECT_EQ(listed(d), QStringList({"clip.emf", "clip.WMF"}));
        d->maskBox()->setCurrentIndex(0);
        EXPECT_TRUE(d->maskBox()->currentText().contains("*.BMP;*.WMF;*.EMF;*.ICO;*.PNG"));

        select(d, "broken.bmp");
        EXPECT_EQ(d->previewText(), "Error loading file!");
        select(d, "clip.WMF");
        EXPECT_TRUE(d->previewText().isEmpty());
        EXPECT_EQ(d->previewPicture().kind(), LayoutPicture::Kind::Metafile);

        d->autoSizeBox()->click();  // one option unchecks the other
        EXPECT_FALSE(d->stretchBox()->isChecked());
        d->findChild<QPushButton*>("HelpButton")->click();
      },
      "OkButton");
  loadFromMenu();
  EXPECT_EQ(host.helpCalls.calls, QStringList({"context 40003"}));
  EXPECT_EQ(image.picture().kind(), LayoutPicture::Kind::Metafile);
  EXPECT_TRUE(image.autoSize());
  EXPECT_FALSE(image.stretch());
  EXPECT_EQ(image.boundsRect(), QRect(10, 10, 192, 96));  // the picture's size
  EXPECT_EQ(QDir::currentPath(), QDir(dir.path()).absolutePath());
  EXPECT_TRUE(host.scripted.infoTexts().isEmpty());
}

// Long file names are listed whole, at the window's first size.
TEST_F(LoadImageDialogTest, LongFileNamesShowWhole) {
  ASSERT_TRUE(QDir(dir.path()).mkpath("long"));
  const QString name = "holiday_greeting_border.bmp";
  ASSERT_TRUE(QFile::copy(kPictures + "bits24.bmp", dir.filePath("long/" + name)));
  whenShown(
      [&](TLoadImageDialog* d) {
        auto* model = static_cast<QFileSystemModel*>(d->folderTree()->model());
        d->folderTree()->setCurrentIndex(model->index(dir.filePath("long")));
        ASSERT_EQ(listed(d), QStringList{name});
        QListWidget* files = d->fileList();
        EXPECT_LE(files->fontMetrics().horizontalAdvance(name) +
                      files->visualItemRect(files->item(0)).left(),
                  files->viewport()->width());
      },
      "CancelButton");
  loadFromMenu();
}

TEST_F(LoadImageDialogTest, AFileThatFailsLeavesThePictureAndCancelChangesNothing) {
  ASSERT_TRUE(image.loadPicture(kPictures + "bits24.bmp", true, false));
  const QByteArray before = image.picture().stored().data;
  whenShown(
      [this](TLoadImageDialog* d) {
        d->setFolder(dir.filePath("art"));
        select(d, "broken.bmp");
        d->autoSizeBox()->setChecked(true);
      },
      "OkButton");
  loadFromMenu();
  EXPECT_EQ(host.scripted.infoTexts(), QStringList({"Error loading file!"}));
  EXPECT_EQ(image.picture().stored().data, before);
  EXPECT_TRUE(image.stretch());
  EXPECT_FALSE(image.autoSize());

  whenShown(
      [this](TLoadImageDialog* d) {
        d->setFolder(dir.filePath("art"));
        select(d, "small.Bmp");
        d->autoSizeBox()->setChecked(true);
      },
      "CancelButton");
  loadFromMenu();
  EXPECT_EQ(image.picture().stored().data, before);
  EXPECT_TRUE(image.stretch());

  // Ok with no file selected loads nothing.
  whenShown([](TLoadImageDialog* d) { d->fileList()->setCurrentRow(-1); }, "OkButton");
  loadFromMenu();
  EXPECT_EQ(image.picture().stored().data, before);
  EXPECT_EQ(host.scripted.infoTexts().size(), 1);
  EXPECT_EQ(QDir::currentPath(), QDir(dir.path()).absolutePath());
}

TEST_F(LoadImageDialogTest, APhotoGoesIntoTheDesignAsItsBitmapAlone) {
  // Noise: the photo file is far larger than the bitmap the object keeps.
  QImage photo(1200, 600, QImage::Format_RGB32);
  quint32 seed = 7;
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      photo.setPixel(x, y, 0xFF000000u | (seed >> 8));
    }
  ASSERT_TRUE(photo.save(dir.filePath("art/holiday.png")));
  const qint64 photoBytes = QFileInfo(dir.filePath("art/holiday.png")).size();
  image.setBounds(10, 10, 192, 192);  // two inches square
  whenShown(
      [this](TLoadImageDialog* d) {
        d->setFolder(dir.filePath("art"));
        select(d, "holiday.png");
      },
      "OkButton");
  loadFromMenu();
  EXPECT_TRUE(host.scripted.infoTexts().isEmpty());
  // 600 x 300 pixels at 300 an inch, three bytes each, after 54 bytes of
  // headers: what the bitmap's own header says, and nothing after it.
  const QByteArray& stored = image.picture().stored().data;
  ASSERT_TRUE(stored.startsWith("BM"));
  EXPECT_EQ(stored.size(), 54 + 1800 * 300);
  EXPECT_EQ(qFromLittleEndian<quint32>(stored.constData() + 2),
            static_cast<quint32>(stored.size()));
  EXPECT_LT(stored.size(), photoBytes / 2);
}

}  // namespace
}  // namespace layout
