/*
 * Keeps one design's objects as a list of owned pointers in stacking order, bottom first, and
 * reports every change to the one DesignView that may be attached. Changes reach objectChanged,
 * which opens an undo step by pushing stable_, the snapshot taken when the previous step closed.
 * closeStep then takes a new stable_ once no action is running. Loads, undo and redo rebuild the
 * list from a snapshot with restoring_ set, so the objects they create record no change. Removed
 * objects are never freed here: hand passes them to the view.
 */
#include "layout/design.h"

#include <algorithm>

#include "data/record_cursor.h"

namespace layout {

Design::Design(DesignKind kind) : kind_(kind) {
  TGLabelObjectFiler::registerClasses(kind);
}

Design::~Design() {
  view_ = nullptr;
  objects_.clear();
}

// Setting the same size again is a no-op, so the view is asked to refit only on a real change.
void Design::setSize(const QSize& size) {
  if (size == size_) return;
  size_ = size;
  if (view_) view_->designResized();
}

std::vector<TGGraphicControl*> Design::objectPointers() const {
  std::vector<TGGraphicControl*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_) out.push_back(o.get());
  return out;
}

bool Design::contains(const TGGraphicControl* object) const {
  return std::any_of(
      objects_.begin(), objects_.end(),
      [object](const std::unique_ptr<TGGraphicControl>& o) { return o.get() == object; });
}

// Matching ignores case, so "special1" counts as taken when "Special1" exists.
bool Design::nameInUse(const QString& name) const {
  for (const auto& o : objects_) {
    if (o->name().compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return ownerNameInUse && ownerNameInUse(name);
}

ReadOptions Design::readOptions() const {
  ReadOptions o;
  o.nameInUse = [this](const QString& n) { return nameInUse(n); };
  return o;
}

void Design::host(TGGraphicControl& object) {
  object.setHost(this);
}

void Design::hand(ObjectList removed) {
  if (removed.empty()) return;
  for (auto& o : removed) o->setHost(nullptr);
  if (view_) view_->objectsRemoved(std::move(removed));
}

// The search tries Special1 to Special1000 and stops at the first free name; if all 1000 are
// taken, the object keeps whatever name it had.
TGGraphicControl* Design::placeObject(std::unique_ptr<TGGraphicControl> object, const QRect& rect) {
  for (int n = 1; n <= 1000; ++n) {
    const QString name = QStringLiteral("Special%1").arg(n);
    if (!nameInUse(name)) {
      object->setName(name);
      break;
    }
  }
  host(*object);
  object->setLoading(true);
  // Sizes are raised to at least 10 x 15, so a click-sized band of 3 x 2 places a 10 x 15 object;
  // loading is set around setBounds, as it is around the other bounds changes made on load.
  object->setBounds(rect.left(), rect.top(), std::max(10, rect.width()),
                    std::max(15, rect.height()));
  object->setLoading(false);
  TGGraphicControl* placed = object.get();
  objects_.push_back(std::move(object));
  changed();
  return placed;
}

// Each object gets this design as its host before it is stored. The read of record data comes
// after all objects are in.
void Design::adopt(ObjectList objects) {
  for (auto& o : objects) {
    host(*o);
    objects_.push_back(std::move(o));
  }
  refreshData();
}

// Matching unique_ptrs are moved out and leave nulls, and erase_if then drops those nulls. An
// object named twice in the list is taken only once.
void Design::remove(const std::vector<TGGraphicControl*>& doomed) {
  ObjectList removed;
  for (auto& o : objects_) {
    if (std::find(doomed.begin(), doomed.end(), o.get()) != doomed.end()) {
      removed.push_back(std::move(o));
    }
  }
  std::erase_if(objects_, [](const std::unique_ptr<TGGraphicControl>& o) { return !o; });
  hand(std::move(removed));
}

// Moving from a vector leaves it valid but unspecified, so clear() makes objects_ empty for
// certain.
void Design::clear() {
  hand(std::move(objects_));
  objects_.clear();
}

void Design::bringToFront(TGGraphicControl* object) {
  auto it = std::find_if(
      objects_.begin(), objects_.end(),
      [object](const std::unique_ptr<TGGraphicControl>& o) { return o.get() == object; });
  // Rotating [it, end) by one puts the object last, on top of the stack, and keeps the others in
  // their order.
  if (it != objects_.end()) std::rotate(it, it + 1, objects_.end());
}

void Design::sendToBack(TGGraphicControl* object) {
  auto it = std::find_if(
      objects_.begin(), objects_.end(),
      [object](const std::unique_ptr<TGGraphicControl>& o) { return o.get() == object; });
  // Rotating [begin, it+1) puts the object first, at the bottom.
  if (it != objects_.end()) std::rotate(objects_.begin(), it, it + 1);
}

void Design::lockAll(bool on) {
  const bool wasRestoring = restoring_;
  restoring_ = true;  // one snapshot for all of them
  for (auto& o : objects_) o->setLocked(on);
  restoring_ = wasRestoring;
  objectFlagsChanged(nullptr);
}

void Design::markAllSelectable(bool selectable) {
  const bool wasRestoring = restoring_;
  restoring_ = true;
  for (auto& o : objects_) o->setUnselectable(!selectable);
  restoring_ = wasRestoring;
  objectFlagsChanged(nullptr);
}

// --- Files ------------------------------------------------------------------------

bool Design::load(const QString& path, QString* error, const QString& designName) {
  // restoring_ is held during adopt so that changes reported while the objects are added and their
  // data is read open no undo step. stable_ is then reset, so undo stops at the loaded design.
  TGLabelObjectFiler::FileRead read = TGLabelObjectFiler::ReadSurface(path, readOptions());
  const bool wasRestoring = restoring_;
  restoring_ = true;
  adopt(std::move(read.objects));
  restoring_ = wasRestoring;
  if (keepSteps_) stable_ = snapshot();
  if (view_) view_->designReplaced();
  if (error && !read.ok()) {
    *error = TGLabelObjectFiler::unreadableFile(path, designName, read.error);
  }
  return read.ok();
}

bool Design::save(const QString& path, QString* error) {
  // Record values are cleared so that the file holds none, and refreshData puts the current record
  // back afterwards. This happens whether or not the write failed.
  for (auto& o : objects_) o->clearDataForSave();
  const QString failed = TGLabelObjectFiler::WriteSurface(path, objectPointers());
  refreshData();
  if (error) *error = failed;
  return failed.isEmpty();
}

// --- Printing ---------------------------------------------------------------------

void Design::refreshData() {
  // Without an open data set, the objects keep what they last showed.
  if (!DataSet || !DataSet->isOpen()) return;
  for (const auto& o : objects_) o->refreshData();
}

void Design::printObjects(platform::PrintCanvas& canvas, double left, double top) {
  for (auto& o : objects_) o->printObject(canvas, left, top);
}

void Design::advanceCounters() {
  for (auto& o : objects_) o->advanceCounter();
}

void Design::resetCounters() {
  for (auto& o : objects_) o->resetCounter();
}

void Design::beginRun(const QString& settingsPath) {
  serials_.begin(settingsPath);
  printFailure_.clear();
}

void Design::failPrinting(const QString& why) {
  // The first reason is the one the run stopped for.
  if (printFailure_.isEmpty()) printFailure_ = why;
}

void Design::pullObjectsInside() {
  for (auto& o : objects_) {
    // Example: on a 300 x 200 page, an object at top 250 moves to 190 and one at left 295 moves to
    // 280.
    if (o->top() > size_.height() - 10) o->setTop(size_.height() - 10);
    if (o->left() > size_.width() - 20) o->setLeft(size_.width() - 20);
  }
}

void Design::removeObjectsOutside() {
  std::vector<TGGraphicControl*> doomed;
  for (auto& o : objects_) {
    // An object whose width or height is below 1 is removed as well, wherever it lies.
    if (o->top() > size_.height() - 10 || o->left() > size_.width() - 10 || o->width() < 1 ||
        o->height() < 1) {
      doomed.push_back(o.get());
    }
  }
  if (doomed.empty()) return;
  // changed() is called only when something is actually removed, so a save with nothing outside it
  // opens no undo step.
  changed();
  remove(doomed);
}

// --- Undo ---------------------------------------------------------------------------

Design::Snapshot Design::snapshot() const {
  Snapshot s;
  LayoutWriter w;
  TGLabelObjectFiler::writeDesignList(w, objectPointers());
  s.stream = w.takeBytes();
  s.flags.reserve(objects_.size());
  // Locked and Unselectable are kept next to the stream, in object order, and replaceWith puts
  // them back on the object with the same index.
  for (const auto& o : objects_) s.flags.emplace_back(o->locked(), o->unselectable());
  return s;
}

void Design::restore(const Snapshot& s) {
  replaceWith(s);
}

void Design::replaceWith(const Snapshot& s) {
  const bool wasRestoring = restoring_;
  restoring_ = true;
  // The old objects go first, so with keepNames the restored objects take back their exact names
  // without clashing with them.
  clear();
  LayoutReader r(s.stream);
  ObjectList objects;
  ReadOptions options;
  options.keepNames = true;
  TGLabelObjectFiler::readDesignList(r, options, &objects);
  for (size_t i = 0; i < objects.size() && i < s.flags.size(); ++i) {
    objects[i]->setLocked(s.flags[i].first);
    objects[i]->setUnselectable(s.flags[i].second);
  }
  adopt(std::move(objects));
  restoring_ = wasRestoring;
  if (view_) view_->designReplaced();
}

void Design::keepUndoSteps() {
  keepSteps_ = true;
  stepOpen_ = false;
  stable_ = snapshot();
}

void Design::openStep() {
  if (stepOpen_ || !keepSteps_) return;
  stepOpen_ = true;
  // stable_ is the design as it was before this change, and a new step makes any redo history
  // meaningless.
  undo_.push_back(stable_);
  redo_.clear();
  if (view_) view_->undoStepOpened();
}

void Design::beginAction() {
  ++actions_;
}

void Design::endAction() {
  // Actions can nest: after two beginAction calls and one endAction, actions_ is 1 and the step
  // stays open.
  if (actions_ > 0) --actions_;
  closeStep();
}

void Design::closeStep() {
  if (!stepOpen_ || actions_ > 0) return;
  stepOpen_ = false;
  stable_ = snapshot();
}

void Design::undo() {
  // An open step is closed first, so a change made after the undo opens a fresh step.
  closeStep();
  if (undo_.empty()) return;
  // The present state becomes the redo entry, and the restored snapshot becomes stable_, the point
  // the next step starts from.
  redo_.push_back(snapshot());
  Snapshot s = std::move(undo_.back());
  undo_.pop_back();
  replaceWith(s);
  stable_ = std::move(s);
  if (view_) view_->designChanged();
}

void Design::redo() {
  closeStep();
  if (redo_.empty()) return;
  // This mirrors undo: the present state goes onto the undo list before the redo snapshot replaces
  // it.
  undo_.push_back(snapshot());
  Snapshot s = std::move(redo_.back());
  redo_.pop_back();
  replaceWith(s);
  stable_ = std::move(s);
  if (view_) view_->designChanged();
}

// --- ObjectHost ------------------------------------------------------------------------

void Design::objectChanged(TGGraphicControl*) {
  // Changes made while a snapshot or file is being put back are part of that restore, not user
  // edits.
  if (restoring_) return;
  openStep();
  if (view_) view_->designChanged();
}

void Design::objectNeedsRepaint(TGGraphicControl* object) {
  if (view_) view_->objectNeedsRepaint(object);
}

void Design::runObjectCommand(TGGraphicControl* object, ObjectCommand command) {
  if (view_) view_->runObjectCommand(object, command);
}

void Design::objectUnselectable(TGGraphicControl* object) {
  if (view_) view_->objectUnselectable(object);
}

void Design::objectFlagsChanged(TGGraphicControl*) {
  // Flags are no change to the design, but the state an undo returns to
  // keeps them as they are now.
  if (restoring_ || stepOpen_ || !keepSteps_) return;
  stable_ = snapshot();
}

bool Design::editObject(TGGraphicControl& object, ObjectEdit edit) {
  return view_ && view_->editObject(object, edit);
}

}  // namespace layout
