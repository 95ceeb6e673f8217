// The design surface driven as a user drives it, on a real widget under the
// offscreen platform: tools, clicks, Shift, rubber bands, drags with their
// timing, snapping, resizing, keys, the clipboard, menus, zoom, saving and
// loading, undo and redo, and printing through the test canvas and a PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "layout/design_surface.h"
#include "layout/multiline_objects.h"
#include "layout/text_objects.h"
#include "platform/logging_canvas.h"
#include "platform/printer_canvas.h"
#include "platform/qt_printers.h"
#include "platform/scripted_ui.h"

namespace layout {
namespace {

// An object that keeps the size it is given (text objects size themselves
// to their text when painted), drawn as a grey box.
class TSurfaceBox : public TGGraphicControl {
 public:
  // Returns the same string SetUp registers this box's factory under, so the layout code can
  // create the box again from its class name when a saved design is read back.
  QString className() const override { return QStringLiteral("TSurfaceBox"); }
  // Fills only the bounds it was given and never resizes itself, so every size a test gives a box
  // is the size it checks afterwards.
  void paint(QPainter& p) override { p.fillRect(boundsRect(), Qt::lightGray); }
};

// Each test gets a fresh temporary directory, a scripted UI, a 384 x 192 design and a shown
// surface whose clock is the hand-driven `ms`. The helpers below send synthetic events straight to
// that surface.
class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lets the layout code build TSurfaceBox objects by class name, which it needs when a file or
    // clipboard holding them is read.
    registerLayoutClass("TSurfaceBox", [] { return std::make_unique<TSurfaceBox>(); });
    // At 96 pixels per inch the 384 x 192 design is 4 x 2 inches, and the printing tests' "96
    // pixels is one inch" rests on this value.
    setScreenPixelsPerInch(96);
    ASSERT_TRUE(dir.isValid());
    // The clipboard file lives in the per-test directory, so tests never see each other's copies;
    // the paste test checks that the file goes away with the surface.
    surface = std::make_unique<TGLabelPanel>(design, &ui, dir.filePath("Clipbrd.tmp"));
    design.setSize({384, 192});  // a 4 x 2 inch label
    // Snapping is off so that drags land on the exact pixel; the snapping test turns it on itself.
    surface->setSnapToGrid(false);
    // The surface reads time only through this hook, and tests advance `ms` by hand, so press
    // lengths and paste intervals are exact.
    surface->clock = [this] { return ms; };
    // Counts change notifications; the first test only needs at least one.
    surface->LabelChangedEvent = [this] { ++changes; };
    // Shown so that it takes events, has a global position for mapToGlobal and can be rendered.
    surface->show();
    // The object dialogs are real modal dialogs: each one that opens is
    // handed to onDialog (by default it is cancelled).
    QObject::connect(&dialogWatch, &QTimer::timeout, [this] {
      // A modal dialog runs its own event loop, and this 5 ms timer keeps firing inside it, which
      // is how a test that opens a dialog gets control back.
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // Polls with nothing modal, or a modal widget that is not a QDialog, do nothing.
      if (!d) return;
      // Titles are recorded in the order the dialogs opened, so tests can assert exactly which
      // dialogs a tool showed.
      dialogsSeen << d->windowTitle();
      // The "Text" dialog takes the next scripted text; a null one cancels.
      if (d->windowTitle() == "Text" && !texts.isEmpty()) {
        // A null QString from `texts << QString()` leaves the dialog open to be rejected below; an
        // empty but non-null string would be typed and accepted instead.
        const QString text = texts.takeFirst();
        if (!text.isNull()) {
          d->findChild<QLineEdit*>("TextEdit")->setText(text);
          // OK closes the dialog, so onDialog then sees it hidden and the reject below is skipped.
          d->findChild<QPushButton*>("OkButton")->click();
        }
      }
      // Runs after the scripted text, so a test's handler can still fill in and accept any other
      // dialog.
      if (onDialog) onDialog(d);
      // Whatever is still open is rejected so that the dialog's exec returns and the test cannot
      // hang.
      if (d->isVisible()) d->reject();
    });
    dialogWatch.start(5);
  }

  // The held buttons copy what a real mouse reports: a press holds its button, a release holds
  // none, and a move holds the button only between press and release. For example, move() after
  // press() reports LeftButton held, while a bare move() reports NoButton.
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                  : type == QEvent::MouseMove && !pressed
                                      ? Qt::NoButton
                                      : Qt::MouseButtons(button);
    // Both the widget-local and the global position are filled in, the global one mapped through
    // the shown widget.
    QMouseEvent e(type, QPointF(at), surface->mapToGlobal(QPointF(at)), button, held, mods);
    // sendEvent delivers at once, with no window system involved, so the surface has handled the
    // event when this returns.
    QApplication::sendEvent(surface.get(), &e);
  }
  void press(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    // Set first so that every move() up to the next release() reports the button as held.
    pressed = true;
    mouse(QEvent::MouseButtonPress, at, b, m);
  }
  void move(QPoint at) { mouse(QEvent::MouseMove, at); }
  void release(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    pressed = false;
    mouse(QEvent::MouseButtonRelease, at, b, m);
  }
  // A press, a move and a release, the release `held` ms after the press.
  void drag(QPoint from, QPoint to, qint64 held = 300) {
    // The move comes 20 ms after the press and the release `held` ms after it. With held = 140 the
    // release comes at press + 140, which the short-press test shows is too short to move
    // anything, while 150 moves.
    press(from);
    ms += 20;
    move(to);
    ms += held - 20;
    release(to);
  }
  void key(int k, Qt::KeyboardModifiers m = {}) {
    // Both halves of a keystroke are sent, then queued events are processed so that any work the
    // key posted has run before the test checks.
    QKeyEvent down(QEvent::KeyPress, k, m);
    QApplication::sendEvent(surface.get(), &down);
    QKeyEvent up(QEvent::KeyRelease, k, m);
    QApplication::sendEvent(surface.get(), &up);
    QCoreApplication::processEvents();
  }
  TGGraphicControl* place(QRect r) {
    // Puts a box in design coordinates without a tool or dialog; the surface takes ownership
    // through PlaceObject, and the returned pointer refers to the object it holds.
    auto o = std::make_unique<TSurfaceBox>();
    o->loaded();
    TGGraphicControl* placed = surface->PlaceObject(std::move(o), r);
    QCoreApplication::processEvents();
    return placed;
  }
  QStringList names() const {
    // Names come out in the order of objects(), back of the stacking order first, as the stacking
    // test shows.
    QStringList out;
    for (const auto& o : surface->objects()) out << o->name();
    return out;
  }
  // Saves into the temporary directory and returns the file's bytes; a failed save or open is
  // reported but the test carries on with what was read, which may be empty.
  QByteArray saved(const QString& name) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(surface->SaveToFile(path));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }

  // Members are destroyed in reverse order, so the timer goes first, then the surface before the
  // design, UI and directory it was built on.
  QTemporaryDir dir;
  // Records the info messages shown to the user and hands out queued font choices.
  platform::ScriptedUi ui;
  Design design;
  std::unique_ptr<TGLabelPanel> surface;
  QTimer dialogWatch;
  // Called for each dialog the watcher finds, after any scripted text.
  std::function<void(QDialog*)> onDialog;
  QStringList dialogsSeen;
  QStringList texts;  // typed into the "Text" dialogs, in turn
  // Fake time in milliseconds, returned by the surface's clock and moved forward only by tests.
  qint64 ms = 100000;
  bool pressed = false;
  int changes = 0;
};

// A click with a tool drops an object of the default 50 x 15 size at the click, even though its
// Symbol Selector is cancelled by the watcher.
TEST_F(SurfaceTest, AClickWithAToolMakesAFiftyByFifteenObject) {
  QRect dropped;
  surface->DroppedObjectEvent = [&dropped](const QRect& r) { dropped = r; };
  surface->setPanelState(TLPanelState::psSymbolLabel);
  // Choosing a tool leaves pointing mode, and choosing psPointing returns to it.
  EXPECT_FALSE(surface->Pointing);
  press({40, 30});
  release({40, 30});
  // A click without movement gives a 50 x 15 rectangle whose corner is the click point.
  EXPECT_EQ(dropped, QRect(40, 30, 50, 15));
  ASSERT_EQ(surface->objects().size(), 1u);
  const TGGraphicControl& o = *surface->objects()[0];
  EXPECT_EQ(o.className(), "TGSymbolLabel");
  // Placed objects are named "Special" with a count starting at 1.
  EXPECT_EQ(o.name(), "Special1");
  EXPECT_EQ(o.boundsRect().topLeft(), QPoint(40, 30));
  EXPECT_GT(changes, 0);
  EXPECT_EQ(dialogsSeen, QStringList({"Symbol Selector"}));
  surface->setPanelState(TLPanelState::psPointing);
  EXPECT_TRUE(surface->Pointing);
}

TEST_F(SurfaceTest, TheTextToolAsksForTheTextAndNamesObjectsInTurn) {
  surface->setPanelState(TLPanelState::psLabel);
  // The first Text dialog receives "Hello"; the second is cancelled and the object keeps its
  // "<text>" placeholder.
  texts << "Hello";
  press({10, 10});
  release({10, 10});
  texts << QString();  // cancelled: the placeholder stays
  // Dragging with the tool from (10, 100) to (120, 130) sets the width to 120 - 10 = 110.
  press({10, 100});
  move({120, 130});
  release({120, 130});
  ASSERT_EQ(surface->objects().size(), 2u);
  auto& first = static_cast<TGPLabel&>(*surface->objects()[0]);
  auto& second = static_cast<TGPLabel&>(*surface->objects()[1]);
  EXPECT_EQ(first.caption(), "Hello");
  EXPECT_EQ(second.caption(), "<text>");
  EXPECT_EQ(second.boundsRect().topLeft(), QPoint(10, 100));
  EXPECT_EQ(second.width(), 110);
  EXPECT_EQ(names(), QStringList({"Special1", "Special2"}));
  EXPECT_EQ(dialogsSeen, QStringList({"Text", "Text"}));
}

TEST_F(SurfaceTest, ClicksShiftAndRubberBandsSelect) {
  TGGraphicControl* a = place({10, 10, 60, 20});
  TGGraphicControl* b = place({100, 10, 60, 20});
  TGGraphicControl* c = place({10, 100, 60, 20});
  // A plain click on an object makes it the only selected one.
  press({20, 15});
  release({20, 15});
  EXPECT_EQ(surface->handle().selection(), std::vector<TGGraphicControl*>({a}));
  // Shift-click appends b after a.
  press({110, 15}, Qt::LeftButton, Qt::ShiftModifier);
  release({110, 15}, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(surface->handle().selection(), std::vector<TGGraphicControl*>({a, b}));
  // A band over the background replaces the selection.
  press({200, 150});
  // The band runs up and to the left; normalised it spans x 5 to 200 and y 90 to 150, which holds
  // c (10, 100, 60 x 20) but not a or b at y 10.
  move({5, 90});
  release({5, 90});
  EXPECT_EQ(surface->handle().selection(), std::vector<TGGraphicControl*>({c}));
  // With Shift, a band toggles: c leaves, a joins.
  press({300, 150}, Qt::LeftButton, Qt::ShiftModifier);
  // The band spans x 5 to 300 and y 5 to 150, covering all three, so Shift toggles each of them.
  move({5, 5});
  release({5, 5}, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(surface->handle().selection(), std::vector<TGGraphicControl*>({a, b}));
  // The frame encloses the selection with 2 pixels to spare.
  EXPECT_EQ(surface->handle().frame(), QRect(8, 8, 150 + 5, 20 + 5));
  // Marking b unselectable drops it from the selection at once, and the frame shrinks to a alone:
  // 60 + 5 by 20 + 5.
  b->setUnselectable(true);
  EXPECT_EQ(surface->handle().selection(), std::vector<TGGraphicControl*>({a}));
  EXPECT_EQ(surface->handle().frame(), QRect(8, 8, 65, 25));
}

TEST_F(SurfaceTest, AShortPressMovesNothingAndALongOneMovesExactly) {
  TGGraphicControl* a = place({40, 40, 60, 20});
  // The click selects a first, so the drags that follow act on it.
  press({50, 50});
  release({50, 50});
  // Released 140 ms after the press, the drag moves nothing.
  drag({50, 50}, {90, 70}, 140);
  EXPECT_EQ(a->boundsRect().topLeft(), QPoint(40, 40));
  // At 150 ms the box moves by the full 40, 20, from (40, 40) to (80, 60).
  drag({50, 50}, {90, 70}, 150);
  EXPECT_EQ(a->boundsRect(), QRect(80, 60, 60, 20));
}

TEST_F(SurfaceTest, SnappingPutsObjectEdgesOnTheGrid) {
  surface->setSnapToGrid(true);
  // GridX is 8 with snapping on and 1 with it off.
  EXPECT_EQ(surface->handle().GridX, 8);
  TGGraphicControl* a = place({10, 10, 60, 20});
  press({20, 15});
  release({20, 15});
  // The box moves by 13, 5 to (23, 15), which truncates down to multiples of 8 as (16, 8).
  drag({20, 15}, {33, 20});  // 23, 15 truncated to the 8 grid
  EXPECT_EQ(a->boundsRect().topLeft(), QPoint(16, 8));
  // Snapping stays on with a 4-pixel grid; the drag starts at (46, 18), which lies inside the box
  // now at (16, 8).
  surface->setGridSize(TGridSize::gs4x4);
  drag({46, 18}, {53, 25});  // 23, 15 on the 4 grid
  EXPECT_EQ(a->boundsRect().topLeft(), QPoint(20, 12));
  // Resizing from the bottom-right corner puts the right and bottom edges on
  // the grid.
  const QRect f = surface->handle().frame();
  // The corner is left + width and top + height, one past QRect::bottomRight(); the zoom test
  // grabs bottomRight() itself, and both give zone 4.
  const QPoint corner(f.left() + f.width(), f.top() + f.height());
  EXPECT_EQ(surface->handle().zoneAt(corner), 4);
  // Pulling the corner by 9, 5 puts the right and bottom edges on multiples of 4 while the
  // top-left stays at (20, 12).
  drag(corner, corner + QPoint(9, 5));
  EXPECT_EQ((a->left() + a->width()) % 4, 0);
  EXPECT_EQ((a->top() + a->height()) % 4, 0);
  EXPECT_EQ(a->boundsRect().topLeft(), QPoint(20, 12));
  surface->setSnapToGrid(false);
  EXPECT_EQ(surface->handle().GridX, 1);
}

TEST_F(SurfaceTest, ResizeZonesFollowTheFrame) {
  TGGraphicControl* a = place({100, 50, 80, 40});
  press({110, 60});
  release({110, 60});
  // Selecting a first gives the single selection that has resize zones.
  const QRect f = surface->handle().frame();  // 98, 48, 85 x 45
  const int r = f.left() + f.width(), b = f.top() + f.height();
  struct Case {
    QPoint at;
    int zone;
  } cases[] = {{{98, 48}, 1},     {{r, 48}, 2},       {{98, b}, 3},
               {{r, b}, 4},       {{98 + 42, 48}, 5}, {{98, 48 + 22}, 6},
               {{98 + 42, b}, 7}, {{r, 48 + 22}, 8},  {{130, 70}, 0}};
  // The zone number is streamed so that a failure names the case.
  for (const Case& c : cases) EXPECT_EQ(surface->handle().zoneAt(c.at), c.zone) << c.zone;
  // Dragging the left-middle handle 10 pixels to the left moves the left edge from 100 to 90 and
  // widens the box from 80 to 90, while its right edge stays at 180.
  drag({98, 48 + 22}, {88, 48 + 22});  // the left edge 10 to the left
  EXPECT_EQ(a->boundsRect(), QRect(90, 50, 90, 40));
  // Two objects selected: no zones, the frame only moves.
  place({10, 10, 20, 20});
  // With two objects selected, zoneAt gives 0 even on the frame's corner.
  surface->SelectAll();
  EXPECT_EQ(surface->handle().zoneAt({98, 48}), 0);
}

TEST_F(SurfaceTest, LockedObjectsStayPutWhileAlignMovesThem) {
  TGGraphicControl* a = place({40, 40, 60, 20});
  TGGraphicControl* b = place({140, 80, 60, 20});
  b->setLocked(true);
  surface->SelectAll();
  // The drag moves only a, by 10, 10; the locked b stays where it is.
  drag({50, 45}, {60, 55});
  EXPECT_EQ(a->boundsRect().topLeft(), QPoint(50, 50));
  EXPECT_EQ(b->boundsRect().topLeft(), QPoint(140, 80));
  // The arrow key nudges a by one pixel and skips the locked b.
  key(Qt::Key_Right);
  EXPECT_EQ(a->left(), 51);
  EXPECT_EQ(b->left(), 140);
  // Align commands move locked objects too. In these numbers each goes to the outermost edge of
  // the selection: 51 is the smaller left, and 100 (b's 80 + 20) the larger bottom.
  surface->alignLeft();
  EXPECT_EQ(b->left(), 51);
  surface->alignBottoms();
  EXPECT_EQ(a->top() + a->height(), 100);
  surface->alignRight();
  EXPECT_EQ(a->left() + a->width(), b->left() + b->width());
  surface->alignTops();
  EXPECT_EQ(a->top(), b->top());
  surface->centerHorizontally();
  // Centering uses the design's width: 384 / 2 - 60 / 2 = 162.
  EXPECT_EQ(a->left(), 384 / 2 - 60 / 2);
  surface->centerVertically();
  // Vertical centering uses the design's height of 192 and the object's own height.
  EXPECT_EQ(b->top(), 192 / 2 - b->height() / 2);
}

TEST_F(SurfaceTest, KeysNudgeAndResizeByOnePixel) {
  TGGraphicControl* a = place({0, 40, 60, 20});
  press({10, 45});
  release({10, 45});
  // At left 0 a Left nudge would reach -1, so the box stays.
  key(Qt::Key_Left);  // would leave the surface
  EXPECT_EQ(a->left(), 0);
  key(Qt::Key_Down);
  EXPECT_EQ(a->top(), 41);
  // Shift with an arrow resizes instead of moving: Right widens by one, Up makes the box one pixel
  // shorter.
  key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(a->width(), 61);
  key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(a->height(), 19);
  // setBounds goes straight to 11 x 11, so one Shift+Left reaches the minimum of 10 and the next
  // one is refused.
  a->setBounds(0, 40, 11, 11);
  key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(a->width(), 10);
  key(Qt::Key_Left, Qt::ShiftModifier);  // no narrower than 10
  EXPECT_EQ(a->width(), 10);
  // Delete removes the selected object, which here is the only one.
  key(Qt::Key_Delete);
  EXPECT_TRUE(surface->objects().empty());
}

TEST_F(SurfaceTest, TwoPastesWithinASecondGiveOneCopy) {
  TGGraphicControl* a = place({10, 20, 60, 20});
  surface->select(a);
  // Ctrl+C writes the selection to the clipboard file.
  key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QFile::exists(surface->clipboardPath()));
  key(Qt::Key_V, Qt::ControlModifier);
  ms += 500;
  // This paste comes 500 ms after the first and is dropped.
  key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(surface->objects().size(), 2u);
  ms += 600;
  // This paste is 600 ms after the dropped one but 1100 ms after the last paste that went through,
  // and it makes a copy, so the second is timed from the accepted paste.
  key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(surface->objects().size(), 3u);
  // Pasted objects are named "Component" counting from 0, apart from the "Special" names of placed
  // ones.
  EXPECT_EQ(names(), QStringList({"Special1", "Component0", "Component1"}));
  // Each paste lands 15, 15 from the original at (10, 20); the offset does not add up over
  // repeated pastes.
  EXPECT_EQ(surface->objects()[1]->boundsRect(), QRect(25, 35, 60, 20));
  EXPECT_EQ(surface->objects()[2]->boundsRect(), QRect(25, 35, 60, 20));
  // Pasted objects are not selected.
  EXPECT_EQ(surface->handle().selection(), std::vector<TGGraphicControl*>({a}));
  // Ctrl+X removes the selected a, leaving the two copies.
  key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(surface->objects().size(), 2u);
  // Only the surface goes; the directory stays, so the file's absence shows the surface removed
  // it.
  surface.reset();  // the surface takes its clipboard with it
  EXPECT_FALSE(QFile::exists(dir.filePath("Clipbrd.tmp")));
}

TEST_F(SurfaceTest, AnEmptySelectionWritesNoClipboard) {
  place({10, 20, 60, 20});
  // place() selects nothing, so there is nothing to copy and no file is written.
  surface->copySelection();
  EXPECT_FALSE(QFile::exists(surface->clipboardPath()));
}

TEST_F(SurfaceTest, MenusHaveTheirCaptionsAndEnabling) {
  QStringList captions;
  // Separators are listed as "-" so the expected list shows where they fall.
  for (QAction* a : surface->surfaceMenu()->actions())
    captions << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(captions, QStringList({"Undo",
                                   "Redo",
                                   "-",
                                   "Bring To Front",
                                   "Send To Back",
                                   "-",
                                   "Cut",
                                   "Copy",
                                   "Paste",
                                   "-",
                                   "Delete",
                                   "-",
                                   "Align Left",
                                   "Align Right",
                                   "Align Tops",
                                   "Align Bottoms",
                                   "-",
                                   "Center Vertically",
                                   "Center Horizontally",
                                   "-",
                                   "Lock All",
                                   "Unlock All",
                                   "-",
                                   "Mark All Selectable",
                                   "Mark All Unselectable",
                                   "Select All",
                                   "-",
                                   "Font"}));
  // Finds an action by its caption and fails the test if no action has it.
  auto enabled = [this](const char* name) {
    for (QAction* a : surface->surfaceMenu()->actions())
      if (a->text() == QLatin1String(name)) return a->isEnabled();
    ADD_FAILURE() << name;
    return false;
  };
  // A right press on empty background pops up the surface menu; with no objects and no clipboard
  // file, Cut, Paste and Lock All are disabled while Select All is enabled.
  press({200, 100}, Qt::RightButton);
  ASSERT_EQ(surface->lastPopup(), surface->surfaceMenu());
  EXPECT_FALSE(enabled("Cut"));
  EXPECT_FALSE(enabled("Paste"));
  EXPECT_FALSE(enabled("Lock All"));
  EXPECT_TRUE(enabled("Select All"));
  // Each popup is closed before the next right press.
  surface->surfaceMenu()->close();
  TGGraphicControl* a = place({10, 20, 60, 20});
  press({20, 25}, Qt::RightButton);  // one object: its own menu
  ASSERT_EQ(surface->lastPopup(), a->objectMenu());
  a->objectMenu()->close();
  // Writing the clipboard file here is what the later check of Paste relies on.
  surface->copySelection();
  press({200, 100}, Qt::RightButton);
  EXPECT_TRUE(enabled("Cut"));
  EXPECT_TRUE(enabled("Paste"));
  EXPECT_TRUE(enabled("Lock All"));
  surface->surfaceMenu()->close();
}

TEST_F(SurfaceTest, ObjectMenuCommands) {
  TGGraphicControl* a = place({10, 20, 60, 20});
  TGGraphicControl* b = place({100, 20, 60, 20});
  surface->select(a);
  // Looks up an object-menu action by caption and triggers it, failing the test if the caption is
  // missing.
  auto trigger = [](TGGraphicControl* o, const char* caption) {
    for (QAction* act : o->objectMenu()->actions())
      if (act->text() == QLatin1String(caption)) return act->trigger();
    ADD_FAILURE() << caption;
  };
  // Clone appends a copy 25 pixels lower (y 20 to 45), names it "Component0" and makes it the only
  // selected object.
  trigger(a, "Clone");
  ASSERT_EQ(surface->objects().size(), 3u);
  TGGraphicControl* copy = surface->objects()[2].get();
  EXPECT_EQ(copy->boundsRect(), QRect(10, 45, 60, 20));
  EXPECT_EQ(copy->name(), "Component0");
  EXPECT_EQ(surface->handle().selection(), std::vector<TGGraphicControl*>({copy}));
  trigger(b, "Send To Back");  // and the selection is emptied
  // Send To Back moves b to the start of objects().
  EXPECT_EQ(surface->objects()[0].get(), b);
  EXPECT_TRUE(surface->handle().selection().empty());
  surface->select(copy);
  // Each of these menu entries turns its flag from false to true here.
  trigger(b, "Locked");
  EXPECT_TRUE(b->locked());
  trigger(b, "Unselectable");
  EXPECT_TRUE(b->unselectable());
  // Clears the unselectable flag on every object.
  surface->markAllSelectable(true);
  EXPECT_FALSE(b->unselectable());
  trigger(b, "Delete");  // not in the selection: only b goes
  EXPECT_EQ(surface->objects().size(), 2u);
  EXPECT_EQ(surface->handle().selection(), std::vector<TGGraphicControl*>({copy}));
}

TEST_F(SurfaceTest, StackingOrder) {
  TGGraphicControl* a = place({10, 20, 60, 20});
  TGGraphicControl* b = place({15, 25, 60, 20});
  TGGraphicControl* c = place({20, 30, 60, 20});
  surface->select(a);
  surface->bringToFront();
  // objects() runs from back to front, so bringing a to the front moves it to the end.
  EXPECT_EQ(surface->objectPointers(), std::vector<TGGraphicControl*>({b, c, a}));
  // (50, 40) lies inside all three boxes, and the click picks a, which is now on top.
  press({50, 40});  // the topmost object under the mouse
  release({50, 40});
  EXPECT_EQ(surface->handle().selection(), std::vector<TGGraphicControl*>({a}));
  surface->clearSelection();
  surface->select(c);
  // Sending c to the back puts it first and empties the selection.
  surface->sendToBack();
  EXPECT_EQ(surface->objectPointers(), std::vector<TGGraphicControl*>({c, b, a}));
  EXPECT_TRUE(surface->handle().selection().empty());
}

TEST_F(SurfaceTest, PullInsideAndRemoveOutside) {
  // Both boxes stick out past the 384-pixel right edge, by 25 and 20 pixels.
  TGGraphicControl* out = place({384 - 5, 20, 30, 20});
  TGGraphicControl* kept = place({384 - 10, 60, 30, 20});
  surface->PullObjectsInside();
  // After pulling, both start at 364 however far out they were.
  EXPECT_EQ(out->left(), 384 - 20);
  EXPECT_EQ(kept->left(), 384 - 20);
  out->setLeft(384 - 5);
  kept->setLeft(384 - 10);
  // Of the two boxes put back out, the one starting 5 pixels from the right edge is removed and
  // the one 10 pixels from it is kept.
  surface->RemoveObjectsOutside();
  EXPECT_EQ(surface->objectPointers(), std::vector<TGGraphicControl*>({kept}));
}

TEST_F(SurfaceTest, SavingAtZoomStoresZoomOneAndLoadingTakesTheZoom) {
  TGGraphicControl* o = place({10, 20, 142, 33});
  const QByteArray atOne = saved("one.L");
  surface->SetZoom(1.5f);
  // The widget grows with the zoom: 384 x 1.5 = 576.
  EXPECT_EQ(surface->width(), 576);
  // Shown at 1.5, kept at 1.
  surface->select(o);
  // The frame is drawn at screen scale: 10, 20, 142 and 33 times 1.5 give 15, 30, 213 and 49.5,
  // rounded to 50, then 2 before and 5 larger.
  EXPECT_EQ(surface->handle().frame(), QRect(15 - 2, 30 - 2, 213 + 5, 50 + 5));
  EXPECT_EQ(o->boundsRect(), QRect(10, 20, 142, 33));
  // Saving at zoom 1.5 writes the same bytes as at 1 and leaves the design's own bounds untouched.
  EXPECT_EQ(saved("zoomed.L"), atOne);
  EXPECT_EQ(o->boundsRect(), QRect(10, 20, 142, 33));

  // Another run: a new surface at zoom 1.5 reads the file.
  Design otherDesign;
  // A separate clipboard file keeps the two surfaces from sharing one.
  TGLabelPanel other(otherDesign, &ui, dir.filePath("Clipbrd2.tmp"));
  otherDesign.setSize({384, 192});
  // The zoom is set before loading, and the objects read take it on.
  other.SetZoom(1.5f);
  ASSERT_TRUE(other.LoadFromFile(dir.filePath("one.L")));
  ASSERT_EQ(other.objects().size(), 1u);
  EXPECT_EQ(other.objects()[0]->boundsRect(), QRect(10, 20, 142, 33));
  QImage img(other.size(), QImage::Format_RGB32);
  // Rendering once is what leaves the loaded object with scale 1.5 and its screen rectangle.
  other.render(&img);
  EXPECT_EQ(other.objects()[0]->scale(), 1.5f);
  EXPECT_EQ(other.objects()[0]->displayRect(), QRect(15, 30, 213, 50));
  EXPECT_EQ(other.objects()[0]->name(), "Component0");
}

TEST_F(SurfaceTest, EveryToolsDesignReloadsToTheSameBytes) {
  // Only the Text dialog gets text; every other tool's dialog is cancelled by the watcher.
  texts << "Name";
  surface->setPanelState(TLPanelState::psLabel);
  press({10, 10});
  release({10, 10});
  surface->setPanelState(TLPanelState::psCounterLabel);
  press({10, 50});
  release({10, 50});
  surface->setPanelState(TLPanelState::psSymbolLabel);
  press({200, 10});
  release({200, 10});
  surface->setPanelState(TLPanelState::psDataLabel);
  press({10, 100});
  release({10, 100});
  ASSERT_EQ(surface->objects().size(), 4u);
  const QByteArray first = saved("design.L");
  Design otherDesign;
  TGLabelPanel other(otherDesign, &ui, dir.filePath("Clipbrd2.tmp"));
  ASSERT_TRUE(other.LoadFromFile(dir.filePath("design.L")));
  ASSERT_EQ(other.objects().size(), 4u);
  // The reloaded design is saved again from the second surface.
  other.SaveToFile(dir.filePath("again.L"));
  QFile again(dir.filePath("again.L"));
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  // Names differ ("Component" n), the rest is the same.
  QByteArray a = again.readAll(), b = first;
  // Each generated name is removed along with the byte before it: Component0 to 3 from the reread
  // file, Special1 to 4 from the first one.
  for (int i = 0; i < 4; ++i) {
    a.replace(QByteArray("\x0a") + "Component" + QByteArray::number(i), "");
    b.replace(QByteArray("\x08") + "Special" + QByteArray::number(i + 1), "");
  }
  // Compared as spaced hex so that a failure shows which bytes differ.
  EXPECT_EQ(a.toHex(' '), b.toHex(' '));
}

TEST_F(SurfaceTest, ReadErrorsKeepWhatWasReadAndTellTheUser) {
  QFile f(dir.filePath("bad.L"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  TGPLabel good;
  // Serialises one valid label, drops its last byte and appends a record naming TGMemo, a class
  // nothing registers here.
  QByteArray bytes = TGLabelObjectFiler::designBytes({&good}, 1.0);
  bytes.chop(1);
  bytes += QByteArray("TPF0\x06TGMemo\x00\x00\x00\x00", 14);
  f.write(bytes);
  f.close();
  // Loading stops at the unknown class, returns false and tells the user through the UI with the
  // file's name and the reader's message.
  EXPECT_FALSE(surface->LoadFromFile(dir.filePath("bad.L")));
  EXPECT_EQ(ui.infoTexts(),
            QStringList({"The layout file bad.L cannot be read:\r\nClass TGMemo not found"}));
  // The label read before the error stays on the surface.
  EXPECT_EQ(surface->objects().size(), 1u);
  // A file that does not exist loads as success and shows no message.
  EXPECT_TRUE(surface->LoadFromFile(dir.filePath("missing.L")));
  EXPECT_EQ(ui.infoTexts().size(), 1);
}

TEST_F(SurfaceTest, UndoAndRedoStepByUserAction) {
  TGGraphicControl* a = place({40, 40, 60, 20});
  place({140, 40, 60, 20});
  // Locking the second box adds no undo step, as the count of undos below shows.
  surface->objects()[1]->setLocked(true);
  QCoreApplication::processEvents();
  surface->SelectAll();
  // Only a moves, since the other box is locked.
  drag({50, 45}, {70, 65});  // one step, however many objects moved
  EXPECT_EQ(a->boundsRect().topLeft(), QPoint(60, 60));
  // Undo brings back the positions, names and lock flags and empties the selection.
  key(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(surface->objects().size(), 2u);
  EXPECT_EQ(surface->objects()[0]->boundsRect().topLeft(), QPoint(40, 40));
  EXPECT_EQ(surface->objects()[0]->name(), "Special1");
  EXPECT_TRUE(surface->objects()[1]->locked());
  EXPECT_TRUE(surface->handle().selection().empty());
  key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(surface->objects()[0]->boundsRect().topLeft(), QPoint(60, 60));
  // Undo steps, newest first: the move, placing the second box, placing the first; after the last
  // of them canUndo is false.
  surface->undo();
  surface->undo();  // the second placing
  EXPECT_EQ(surface->objects().size(), 1u);
  surface->undo();
  EXPECT_TRUE(surface->objects().empty());
  EXPECT_FALSE(surface->canUndo());
  // Redo places the first box again.
  surface->redo();
  EXPECT_EQ(surface->objects().size(), 1u);
}

// A design a user might leave: boxes of several sizes, text, a counter, a
// multi-line text and a figure, each drawn once (text objects size
// themselves to their text when first drawn).
class ZoomTest : public SurfaceTest {
 protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    box = place({40, 40, 50, 30});
    place({150, 100, 25, 25});
    place({300, 10, 33, 21});
    auto text = std::make_unique<TGPLabel>();
    text->setCaption("Name");
    surface->PlaceObject(std::move(text), {10, 120, 120, 22});
    surface->PlaceObject(std::make_unique<TGCounterLabel>(), {200, 150, 90, 20});
    auto lines = std::make_unique<TGMultiLineLabel>();
    lines->setItems({"First line", "Second line"});
    surface->PlaceObject(std::move(lines), {220, 40, 140, 40});
    place({5, 170, 7, 9});
    place({355, 160, 27, 31});
    // Rendering once lets the text objects size themselves before the baseline bytes are saved.
    drawn();
    QCoreApplication::processEvents();
    before = saved("before.L");
  }
  void drawn() {
    // The image is thrown away; only what drawing does to the objects matters.
    QImage img(surface->size(), QImage::Format_RGB32);
    surface->render(&img);
  }
  void zoom(float z) {
    // Drawn right after zooming so that text objects size themselves at the new zoom before
    // anything is saved.
    surface->SetZoom(z);
    drawn();
  }
  // A point of the design where the surface shows it.
  QPoint at(int x, int y) const {
    // Design to screen coordinates, rounded: at zoom 1.5, (65, 55) becomes (97.5, 82.5), which
    // qRound makes (98, 83).
    return QPoint(qRound(x * surface->zoom()), qRound(y * surface->zoom()));
  }

  TGGraphicControl* box = nullptr;
  QByteArray before;
};

TEST_F(ZoomTest, ZoomingOutAndBackInLeavesTheDesignAsItWas) {
  // Each zoom and the return to 1 must leave the saved bytes identical to the baseline.
  for (float z : {0.5f, 0.6f, 1.4f, 1.5f}) {
    zoom(z);
    EXPECT_EQ(saved("zoomed.L").toHex(' '), before.toHex(' ')) << z;
    zoom(1.0f);
    EXPECT_EQ(saved("back.L").toHex(' '), before.toHex(' ')) << z;
  }
  // The designer's steps, one tenth at a time, down to 50 % and up to 150 %.
  float z = 1.0f;
  // The steps add up in float, so z goes down to about 0.5 and back up to about 1.5, not exactly;
  // the design still saves to the baseline bytes.
  for (int i = 0; i < 5; ++i) zoom(z -= 0.1f);
  for (int i = 0; i < 10; ++i) zoom(z += 0.1f);
  EXPECT_EQ(saved("stepped.L").toHex(' '), before.toHex(' '));
  EXPECT_EQ(box->boundsRect(), QRect(40, 40, 50, 30));
}

TEST_F(ZoomTest, UndoAndRedoAtAnyZoomPutBackTheDesignsOwnNumbers) {
  const struct {
    float moveAt, undoAt;
  } cases[] = {{1.5f, 1.0f}, {1.0f, 1.5f}, {0.5f, 1.4f}, {1.4f, 0.5f}, {0.6f, 0.6f}};
  for (const auto& c : cases) {
    // The move is made at one zoom and the undo at another, to check undo works in design units
    // whatever the zoom.
    zoom(c.moveAt);
    // Click the box, move it 30 and 15 screen pixels, then pull its
    // bottom-right corner 12 and 9 pixels further.
    press(at(65, 55));
    release(at(65, 55));
    ASSERT_EQ(surface->handle().selection(), std::vector<TGGraphicControl*>({box})) << c.moveAt;
    drag(at(65, 55), at(65, 55) + QPoint(30, 15));
    const double z = c.moveAt;
    // Screen pixels become design pixels divided by the zoom and rounded: at 1.4, 30 / 1.4 = 21.4
    // gives 21 and 15 / 1.4 = 10.7 gives 11.
    EXPECT_EQ(box->boundsRect().topLeft(), QPoint(40 + qRound(30 / z), 40 + qRound(15 / z)));
    const QRect f = surface->handle().frame();
    const QPoint corner = f.bottomRight();
    ASSERT_EQ(surface->handle().zoneAt(corner), 4);
    drag(corner, corner + QPoint(12, 9));
    // At zoom 0.5 the corner pull of 12, 9 screen pixels adds 24 and 18 design pixels.
    EXPECT_EQ(box->boundsRect().size(), QSize(50 + qRound(12 / z), 30 + qRound(9 / z)));
    const QByteArray moved = saved("moved.L");
    zoom(c.undoAt);
    // Two undos reverse the resize and then the move.
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(saved("undone.L").toHex(' '), before.toHex(' ')) << c.moveAt << " " << c.undoAt;
    key(Qt::Key_Y, Qt::ControlModifier);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(saved("redone.L").toHex(' '), moved.toHex(' ')) << c.moveAt << " " << c.undoAt;
    zoom(1.0f);
    // Back at zoom 1, the redone design still saves to the moved bytes.
    EXPECT_EQ(saved("redone1.L").toHex(' '), moved.toHex(' '));
    surface->undo();
    surface->undo();
    EXPECT_EQ(saved("again.L").toHex(' '), before.toHex(' '));
    // The box is taken from the surface's first object again for the next case.
    box = surface->objects()[0].get();
    // Cleared so that the next case's click starts from no selection.
    surface->clearSelection();
  }
}

TEST_F(SurfaceTest, PlacingAnObjectWithItsDialogIsOneUndoStep) {
  onDialog = [](QDialog* d) {
    // The watcher already accepted the Text dialog with scripted text, so it arrives hidden.
    if (!d->isVisible()) return;  // the "Text" dialog took its text already
    if (d->windowTitle() == "Multi-line Text Editor") {
      d->findChild<QPlainTextEdit*>("Lines")->setPlainText("One\nTwo");
    }
    // Dialogs without an OK button are left to the watcher to reject.
    if (auto* ok = d->findChild<QPushButton*>("OkButton")) ok->click();
  };
  const struct {
    TLPanelState tool;
    const char* dialog;
  } cases[] = {{TLPanelState::psLabel, "Text"},
               {TLPanelState::psMultiLineLabel, "Multi-line Text Editor"},
               {TLPanelState::psSymbolLabel, "Symbol Selector"}};
  // Only the first case uses a Text dialog, so one text is enough.
  texts << "Hello";
  for (const auto& c : cases) {
    dialogsSeen.clear();
    surface->setPanelState(c.tool);
    press({10, 10});
    release({10, 10});
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogsSeen, QStringList({c.dialog}));
    ASSERT_EQ(surface->objects().size(), 1u) << c.dialog;
    // One undo removes both the placing and what the dialog set, leaving nothing to undo.
    surface->undo();
    EXPECT_TRUE(surface->objects().empty()) << c.dialog;
    EXPECT_FALSE(surface->canUndo()) << c.dialog;
  }
}

TEST_F(SurfaceTest, AStoredDesignReadsAndWritesBackToItsBytesAtAnyZoom) {
  QFile f(QStringLiteral(QP_FIXTURES "/layout/address_and_postnet.L"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray stored = f.readAll();
  // Reading names the objects "Component" n.
  stored.replace(QByteArray("\x08Special1"), QByteArray("\x0a") + "Component0");
  stored.replace(QByteArray("\x08Special2"), QByteArray("\x0a") + "Component1");
  for (float z : {1.0f, 0.5f, 1.5f}) {
    // Cleared before each load so that the earlier pass's objects do not pile up.
    surface->ClearObjects();
    surface->SetZoom(z);
    ASSERT_TRUE(surface->LoadFromFile(f.fileName()));
    EXPECT_EQ(saved("again.L").toHex(' '), stored.toHex(' ')) << z;
  }
  EXPECT_TRUE(ui.infoTexts().isEmpty());
}

TEST_F(SurfaceTest, FontCommandAppliesToTheSelection) {
  TGGraphicControl* a = surface->PlaceObject(std::make_unique<TGPLabel>(), {10, 20, 60, 20});
  auto symbol = std::make_unique<TGSymbolLabel>();
  TGGraphicControl* s = surface->PlaceObject(std::move(symbol), {100, 20, 30, 30});
  surface->SelectAll();
  QFont big("Arial");
  big.setPointSize(18);
  // The scripted UI answers the next font request with Arial 18 and an invalid colour.
  ui.fonts << platform::ScriptedUi::FontChoice{big, QColor()};
  surface->chooseFontForSelection();
  EXPECT_EQ(static_cast<TGBaseLabel*>(a)->font().size, 18);
  // The symbol label still reports WingDings as its font name although Arial was chosen.
  EXPECT_EQ(static_cast<TGBaseLabel*>(s)->font().name, "WingDings");
}

TEST_F(SurfaceTest, PrintsEveryObjectAtTheOffsetInStackingOrder) {
  auto first = std::make_unique<TGPLabel>();
  first->setCaption("Under");
  // Printing is in inches: 96 and 48 pixels are 1 and 0.5 inches at 96 per inch, plus the offsets
  // 0.5 and 0.25 give 1.500 and 0.750.
  surface->PlaceObject(std::move(first), {96, 48, 142, 20});
  auto second = std::make_unique<TGPLabel>();
  second->setCaption("Over");
  surface->PlaceObject(std::move(second), {0, 0, 142, 20});
  platform::LoggingCanvas canvas;
  // Objects are printed in stacking order, back first, each at its position plus the offset.
  design.printObjects(canvas, 0.5, 0.25);
  ASSERT_EQ(canvas.log.size(), 2);
  EXPECT_TRUE(canvas.log[0].contains("at 1.500 0.750 \"Under\"")) << canvas.log[0].toStdString();
  EXPECT_TRUE(canvas.log[1].contains("at 0.500 0.250 \"Over\"")) << canvas.log[1].toStdString();
}

TEST_F(SurfaceTest, PrintsIntoAPdfWhereTheDesignPutsTheText) {
  auto label = std::make_unique<TGPLabel>();
  label->setCaption("Quillpost");
  surface->PlaceObject(std::move(label), {96, 96, 200, 20});
  platform::QtPrinters printers;
  // The PDF printer lets the job run without a real device.
  ASSERT_TRUE(printers.selectPrinter(platform::kPdfPrinterName));
  platform::PrinterCanvas canvas(printers, &ui);
  const QString pdf = dir.filePath("label.pdf");
  canvas.setPdfFileName(pdf);
  // The print job calls back with its canvas, and the design prints at offsets of 1 inch across
  // and 2 inches down.
  canvas.onPrint = [this](platform::PrintCanvas& c) { design.printObjects(c, 1.0, 2.0); };
  ASSERT_TRUE(canvas.runPrintJob().completed());
  QProcess p;
  // pdftotext with -bbox lists each word with its box in points and has to be on the PATH; the
  // wait allows up to 60 seconds.
  p.start("pdftotext", {"-bbox", pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  const QRegularExpression word(
      "xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">Quillpost<");
  const auto m = word.match(out);
  ASSERT_TRUE(m.hasMatch()) << out.toStdString();
  // The text's top-left corner at 1 + 96/96 = 2 inches across, 2 + 1 = 3
  // down; the glyphs start a little inside it.
  EXPECT_NEAR(m.captured(1).toDouble() / 72, 2.0, 0.05);
  EXPECT_NEAR(m.captured(2).toDouble() / 72, 3.0, 0.05);
}

}  // namespace
}  // namespace layout

namespace layout {
namespace {

TEST_F(SurfaceTest, AReportFileHoldsThreeBandsAndTheSettings) {
  // The label panel's design is the first band, an empty detail band the second and a footer
  // holding one counter the third.
  Design detail(DesignKind::Report), footer(DesignKind::Report);
  surface->PlaceObject(std::make_unique<TGPLabel>(), {10, 10, 100, 20});
  footer.placeObject(std::make_unique<TGCounterLabel>(), {5, 5, 100, 20});
  const QString path = dir.filePath("BIN00001.R");
  // An empty QString return means success; the callback writes the settings the reader below takes
  // back in the same order.
  ASSERT_EQ(TGLabelObjectFiler::WriteReport(
                {design.objectPointers(), detail.objectPointers(), footer.objectPointers()},
                [](LayoutWriter& w) {
                  w.writeFloat(0.5);
                  w.writeString("Title");
                },
                path),
            QString());
  std::array<ObjectList, 3> bands;
  double margin = 0;
  QString title;
  // The reader callback must read the fields in the order they were written and reports success
  // through r.ok().
  ASSERT_EQ(TGLabelObjectFiler::ReadReport(path, {}, &bands,
                                           [&](LayoutReader& r) {
                                             margin = r.readFloat();
                                             title = r.readString();
                                             return r.ok();
                                           }),
            QString());
  EXPECT_EQ(bands[0].size(), 1u);
  EXPECT_TRUE(bands[1].empty());
  ASSERT_EQ(bands[2].size(), 1u);
  EXPECT_EQ(bands[2][0]->className(), "TGCounterLabel");
  EXPECT_EQ(margin, 0.5);
  EXPECT_EQ(title, "Title");
}

}  // namespace
}  // namespace layout

namespace layout {
namespace {

TEST_F(SurfaceTest, PaintsPictureGridShapeAndSelectionSquares) {
  // A 64 x 32 design keeps the sampled pixels easy to reason about.
  design.setSize({64, 32});
  surface->Shape = TLabelShapeType::lsEllipse;
  QImage art(8, 8, QImage::Format_RGB32);
  art.fill(QColor(255, 255, 0));
  surface->Picture = art;
  surface->ShowGrid = true;
  QImage img(surface->size(), QImage::Format_RGB32);
  surface->render(&img);
  // The picture lies inside the ellipse only; the corner stays white.
  EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(Qt::white));
  EXPECT_EQ(QColor(img.pixel(33, 17)), QColor(255, 255, 0));
  // Grid dots every 4 pixels, ANDed with the yellow picture: 0,128,0 & ffff00.
  EXPECT_EQ(QColor(img.pixel(32, 16)), QColor(0, 128, 0));
  EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(Qt::white));  // clipped to the shape

  // Grid, picture and shape are turned back to plain before the selection squares are checked.
  surface->ShowGrid = false;
  surface->Picture = QImage();
  surface->Shape = TLabelShapeType::lsRectangle;
  TGGraphicControl* a = place({20, 10, 20, 10});
  surface->select(a);
  // Handles sit on the object's bounds grown by 2: the top-left square covers (18, 8), and (29, 8)
  // falls near the middle of the top edge.
  surface->render(&img);
  // Black squares on the corners and edges of the object grown by 2.
  EXPECT_EQ(QColor(img.pixel(18, 8)), QColor(Qt::black));
  EXPECT_EQ(QColor(img.pixel(29, 8)), QColor(Qt::black));
  TGGraphicControl* b = place({45, 10, 10, 10});
  // select adds b rather than replacing a, so with several objects selected the corner squares
  // turn grey and the edge squares go.
  surface->select(b);
  surface->render(&img);
  EXPECT_EQ(QColor(img.pixel(18, 8)), QColor(0x80, 0x80, 0x80));  // several: grey
  EXPECT_NE(QColor(img.pixel(29, 8)), QColor(0x80, 0x80, 0x80));  // no edge squares
}

}  // namespace
}  // namespace layout
