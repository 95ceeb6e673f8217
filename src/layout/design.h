// layout::Design, one label, envelope or report-band design as a document:
// its objects in stacking order with their names, the page they lie on, the
// record they show, loading and saving through the layout stream, printing,
// the counters, and undo and redo. No window: print runs and the batch
// printer use it as it is, and a design surface is a view over one
// (DesignView, what the design tells and asks of it).
//
// Every number of the design is in its own units, screen pixels at zoom 1:
// zooming is the view's and never changes them.
#pragma once

#include <QSize>
#include <functional>
#include <vector>

#include "layout/graphic_control.h"
#include "layout/layout_stream.h"
#include "layout/mailer_serials.h"

namespace layout {

// The one view showing a design: it repaints, keeps the selection and runs
// the dialogs and commands of the objects' menus.
class DesignView {
 public:
  virtual ~DesignView() = default;
  // A change to the design (moves, sizes, stacking, properties, objects
  // added or removed); not given while undo or a load puts one back.
  virtual void designChanged() {}
  // The whole design was replaced (a load, an undo or a redo).
  virtual void designReplaced() {}
  virtual void designResized() {}
  virtual void objectNeedsRepaint(TGGraphicControl* object) {}
  // Objects leaving the design, handed over to be freed when it is safe
  // (one of them may be running its own menu's command).
  virtual void objectsRemoved(ObjectList removed) {}
  // An undo step opened; the view closes it when the user's action is over.
  virtual void undoStepOpened() {}
  virtual void runObjectCommand(TGGraphicControl* object, ObjectCommand command) {}
  virtual void objectUnselectable(TGGraphicControl* object) {}
  virtual bool editObject(TGGraphicControl& object, ObjectEdit edit) { return false; }
  virtual platform::Ui* ui() const { return nullptr; }
  virtual platform::Help* help() const { return nullptr; }
};

class Design : public ObjectHost {
 public:
  // Registers the classes a design of the kind may hold (once).
  explicit Design(DesignKind kind = DesignKind::Label);
  ~Design() override;
  Design(const Design&) = delete;
  Design& operator=(const Design&) = delete;

  DesignKind kind() const { return kind_; }
  // The page the objects lie on (one label), in the design's pixels.
  QSize size() const { return size_; }
  void setSize(const QSize& size);

  void setView(DesignView* view) { view_ = view; }
  DesignView* view() const { return view_; }

  // --- What data objects show
  data::RecordCursor* DataSet = nullptr;  // the open address file
  data::Apollo* EngineTable = nullptr;    // the engine over it (memo fields)
  bool DisplayDataValues = true;          // values rather than field names
  bool Printing = false;                  // set by print runs while they run

  // --- Objects, in stacking order (bottom first)
  const ObjectList& objects() const { return objects_; }
  std::vector<TGGraphicControl*> objectPointers() const;
  bool isEmpty() const { return objects_.empty(); }
  bool contains(const TGGraphicControl* object) const;
  // Names the object "Special" + the first free n from 1, sets its bounds
  // (at least 10 x 15) and puts it on top.
  TGGraphicControl* placeObject(std::unique_ptr<TGGraphicControl> object, const QRect& rect);
  // Objects read from a stream, on top in their order; their data is read.
  void adopt(ObjectList objects);
  void remove(const std::vector<TGGraphicControl*>& objects);
  void clear();
  void bringToFront(TGGraphicControl* object);
  void sendToBack(TGGraphicControl* object);
  // Locked and Unselectable of every object (no change to the design, but
  // undo keeps them).
  void lockAll(bool on);
  void markAllSelectable(bool selectable);
  // A change the design's owner makes (a delete, a paste): the same as an
  // object's own change notification.
  void changed() { objectChanged(nullptr); }
  // A name in use on the design or, through ownerNameInUse, by another
  // component of the window that holds it (without regard to case).
  bool nameInUse(const QString& name) const;
  std::function<bool(const QString&)> ownerNameInUse;
  // How reads name their objects on this design.
  ReadOptions readOptions() const;

  // --- Files. Errors are the stream's messages; the caller tells the user.
  // Reads the file's objects onto the design (on top of those there; those
  // read before an error stay). A missing file reads nothing. designName:
  // the user's name for the design, which the error names with the file.
  bool load(const QString& path, QString* error, const QString& designName = QString());
  // Writes the design with no record data in it, then reads the data again.
  bool save(const QString& path, QString* error);

  // --- Printing: the data of the current record, then the objects at
  // (left, top) inches, then the counters.
  void refreshData();
  void printObjects(platform::PrintCanvas& canvas, double left, double top);
  void advanceCounters();
  void resetCounters();
  // A print run's start: the serial numbers its pieces take come from the
  // settings file at settingsPath (empty: none stored), and no object has
  // stopped it. After a run that printed its pieces, serials().commit()
  // stores where the next run starts.
  void beginRun(const QString& settingsPath);
  MailerSerials& serials() { return serials_; }
  // Why an object stopped the run (the words for the user); empty while
  // nothing did. The walk ends when it is set.
  const QString& printFailure() const { return printFailure_; }
  // After the page shrank: objects past its right or bottom edge are moved
  // back in; before saving: objects outside it are removed.
  void pullObjectsInside();
  void removeObjectsOutside();

  // --- Undo. A step holds the design as it was before one user action;
  // the view says when an action begins and ends, so that an action that
  // runs a dialog (placing a text, which asks for the text) is one step.
  struct Snapshot {
    QByteArray stream;                         // the design list, names kept
    std::vector<std::pair<bool, bool>> flags;  // Locked, Unselectable
  };
  Snapshot snapshot() const;
  void restore(const Snapshot& s);
  // Starts keeping steps; the design as it is now is where undo stops.
  void keepUndoSteps();
  void beginAction();
  void endAction();
  // Closes the open step unless an action is running.
  void closeStep();
  bool stepOpen() const { return stepOpen_; }
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  void undo();
  void redo();

  // --- ObjectHost
  void objectChanged(TGGraphicControl* object) override;
  void objectNeedsRepaint(TGGraphicControl* object) override;
  void runObjectCommand(TGGraphicControl* object, ObjectCommand command) override;
  void objectUnselectable(TGGraphicControl* object) override;
  void objectFlagsChanged(TGGraphicControl* object) override;
  bool editObject(TGGraphicControl& object, ObjectEdit edit) override;
  platform::Ui* ui() const override { return view_ ? view_->ui() : nullptr; }
  platform::Help* help() const override { return view_ ? view_->help() : nullptr; }
  data::RecordCursor* dataSet() const override { return DataSet; }
  data::Apollo* engineTable() const override { return EngineTable; }
  bool displayDataValues() const override { return DisplayDataValues; }
  bool isPrinting() const override { return Printing; }
  QSize surfaceSize() const override { return size_; }
  MailerSerials* mailerSerials() override { return &serials_; }
  void failPrinting(const QString& why) override;

 private:
  void host(TGGraphicControl& object);
  void hand(ObjectList removed);
  void openStep();
  void replaceWith(const Snapshot& s);

  DesignKind kind_;
  QSize size_;
  ObjectList objects_;
  DesignView* view_ = nullptr;
  MailerSerials serials_;
  QString printFailure_;

  bool keepSteps_ = false;
  bool restoring_ = false;
  bool stepOpen_ = false;
  int actions_ = 0;
  Snapshot stable_;
  std::vector<Snapshot> undo_;
  std::vector<Snapshot> redo_;
};

}  // namespace layout
