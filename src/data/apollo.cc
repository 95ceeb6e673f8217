/*
 * Wraps an xbase::Table, reached through table(), in a Qt-facing API. It converts QStrings to
 * UTF-8 std::strings, records most statuses in lastError_ through check, and tells the cursor to
 * refresh after calls that move or change the view. Settings go into the cursor's settings and,
 * when a table is open, into the table as well. Table creation is staged: createNew, then
 * createField per field, then createExec.
 */
#include "data/apollo.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <utility>

namespace data {

namespace {
std::string utf8(const QString& s) {
  return s.toStdString();
}
QString fromUtf8(const std::string& s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
}  // namespace

// A success overwrites an earlier error too, so lastError_ holds the outcome of the most recent
// checked call.
bool Apollo::check(const xbase::Status& s) const {
  lastError_ = s;
  return s.isOk();
}

// --- Creating tables

void Apollo::createNew(const QString& path, int fieldCount) {
  createPath_ = path;
  createFields_.clear();
  createFields_.reserve(size_t(fieldCount));
  createError_ = xbase::Status::ok();
}

void Apollo::createField(const QString& name, char type, int width, int decimals) {
  xbase::FieldDef f;
  // Field names are upper-cased. The width is stored in 16 bits and decimals in 8.
  f.name = utf8(name.toUpper());
  f.type = xbase::FieldType(type);
  f.length = uint16_t(width);
  f.decimals = uint8_t(decimals);
  createFields_.push_back(f);
}

bool Apollo::createExec() {
  // Calling createExec without createNew, or a second time after a run, fails here because the
  // path is cleared at the end.
  if (createPath_.isEmpty()) {
    createError_ = xbase::Status::state("no table is being created");
    return false;
  }
  createError_ = xbase::Table::create(utf8(QDir::cleanPath(createPath_)), createFields_);
  lastError_ = createError_;
  // Success needs both an ok status and a file existing at the staged path.
  bool ok = createError_.isOk() && QFileInfo::exists(createPath_);
  // The staged path and fields are cleared whether or not creation succeeded, so a retry must
  // begin with createNew.
  createPath_.clear();
  createFields_.clear();
  return ok;
}

bool Apollo::copyStructure(const QString& path) {
  if (!table()) return check(xbase::Status::state("no table is open"));
  return check(table()->copyStructure(utf8(path)));
}

// --- Views

bool Apollo::query(const QString& expr) {
  if (!table()) return check(xbase::Status::state("no table is open"));
  bool ok = check(table()->setQuery(utf8(expr)));
  // The cursor is told to refresh even when setQuery fails.
  cursor_->notifyDataChanged();
  return ok;
}

uint32_t Apollo::queryRecCount() {
  return table() ? table()->queryRecCount() : 0;
}

QString Apollo::dbFilter() const {
  return table() ? fromUtf8(table()->query()) : QString();
}

bool Apollo::setScope(const QString& top, const QString& bottom) {
  if (!table()) return check(xbase::Status::state("no table is open"));
  bool ok = check(table()->setScope(utf8(top), utf8(bottom)));
  cursor_->notifyDataChanged();
  return ok;
}

// --- Settings

void Apollo::setDeleted(bool hide) {
  // hide true means deleted records are not shown, so the value is stored inverted as showDeleted.
  cursor_->settings().showDeleted = !hide;
  if (table()) table()->setShowDeleted(!hide);
}

void Apollo::setExact(bool on) {
  cursor_->settings().exact = on;
  if (table()) table()->setExact(on);
}

bool Apollo::exact() const {
  return cursor_->settings().exact;
}

void Apollo::setSoftSeek(bool on) {
  cursor_->settings().softSeek = on;
  if (table()) table()->setSoftSeek(on);
}

void Apollo::setGaugeHook(xbase::ProgressFn fn) {
  cursor_->settings().gauge = std::move(fn);
}

// --- Orders

int Apollo::tagArea(const QString& tag) const {
  // Returns 0 when no table is open or the tag does not exist.
  return table() ? table()->tagArea(utf8(tag)) : 0;
}

int Apollo::indexTag(const QString& indexFile, const QString& tag, const QString& keyExpr) {
  if (!table()) {
    check(xbase::Status::state("no table is open"));
    return 0;
  }
  // Only tags in the table's own index are supported; naming an index file fails with order 0.
  if (!indexFile.isEmpty()) {
    check(xbase::Status::notSupported("tags are kept in the table's own index file"));
    return 0;
  }
  int order = 0;
  if (!check(
          table()->indexTag(utf8(tag.toUpper()), utf8(keyExpr), &order, cursor_->settings().gauge)))
    return 0;
  return order;
}

namespace {

// The gauge hook hears of tag builds one tag at a time, 0 to 100 each, as
// when every tag is built on its own: the rebuild's gauge counts them so.
// A build of n tags in one pass reports 0 to 100 once; at p percent the
// hook has been told of p * n / 100 whole tags.
xbase::ProgressFn tagByTag(const xbase::ProgressFn& gauge, int tags) {
  // Without a gauge, or with fewer than one tag, the gauge is returned unchanged.
  if (!gauge || tags < 1) return gauge;
  // The counters live behind a shared_ptr so every copy of the returned function shares them. A
  // percent of -1 means nothing has been told yet for the first tag.
  auto told = std::make_shared<std::pair<int, int>>(0, -1);  // tag, percent within it
  return [gauge, tags, told](int percent) {
    const int total = std::clamp(percent, 0, 100) * tags;
    // Example with 4 tags: 50% gives total 200, tag 2, within 0. Starting from (0, -1), the hook
    // hears 100, 0, 100, 0. The later 100% gives tag 3, within 100, adding 100, 0, 100. The min
    // keeps 100% on the last tag instead of a fifth.
    const int tag = std::min(total / 100, tags - 1);
    const int within = total - tag * 100;
    bool go = true;
    while (told->first < tag) {
      // The gauge is called before && so every notification happens. go turns false if any of them
      // returns false.
      if (told->second < 100) go = gauge(100) && go;
      ++told->first;
      told->second = 0;
      go = gauge(0) && go;
    }
    // A repeated percentage causes no call.
    if (within != told->second) {
      told->second = within;
      go = gauge(within) && go;
    }
    return go;
  };
}

}  // namespace

bool Apollo::createIndex(const QList<QPair<QString, QString>>& tags) {
  if (!table()) return check(xbase::Status::state("no table is open"));
  std::vector<std::pair<std::string, std::string>> defs;
  for (const auto& [name, keyExpr] : tags) defs.emplace_back(utf8(name.toUpper()), utf8(keyExpr));
  bool ok = check(
      table()->createIndex(defs, tagByTag(cursor_->settings().gauge, int(defs.size()))));
  cursor_->notifyDataChanged();
  return ok;
}

int Apollo::indexOrd() const {
  return table() ? table()->order() : 0;
}

QString Apollo::indexName() const {
  // The natural order (0) has no index name.
  if (!table() || table()->order() == 0) return QString();
  return fromUtf8(table()->indexName());
}

QString Apollo::tagName(int order) const {
  return table() ? fromUtf8(table()->tagName(order)) : QString();
}

bool Apollo::setOrder(int order) {
  if (!table()) return check(xbase::Status::state("no table is open"));
  bool ok = check(table()->setOrder(order));
  cursor_->notifyDataChanged();
  return ok;
}

bool Apollo::setOrder(const QString& tag) {
  int order = tagArea(tag);
  // An unknown tag yields a notFound status and leaves the order unchanged.
  if (order == 0) return check(xbase::Status::notFound("no tag " + utf8(tag)));
  return setOrder(order);
}

bool Apollo::closeIndexes() {
  if (!table()) return check(xbase::Status::state("no table is open"));
  return check(table()->closeIndexes());
}

bool Apollo::reindex() {
  if (!table()) return check(xbase::Status::state("no table is open"));
  bool ok = check(table()->reindex(cursor_->settings().gauge));
  cursor_->notifyDataChanged();
  return ok;
}

bool Apollo::indexTrusted() const {
  return table() && table()->indexTrusted();
}

int Apollo::indexCustom(const QString& path, const QString& keyExpr) {
  if (!table()) {
    check(xbase::Status::state("no table is open"));
    return 0;
  }
  int order = 0;
  if (!check(table()->createCustomIdx(utf8(path), utf8(keyExpr), &order))) return 0;
  return order;
}

bool Apollo::keyAdd() {
  if (!table()) return check(xbase::Status::state("no table is open"));
  return check(table()->keyAdd());
}

bool Apollo::indexClose(int order, bool remove) {
  if (!table()) return check(xbase::Status::state("no table is open"));
  return check(table()->closeIdx(order, remove));
}

// --- Positions

bool Apollo::seek(const QString& key) {
  if (!table()) return check(xbase::Status::state("no table is open"));
  bool ok = check(table()->seek(utf8(key)));
  cursor_->notifyDataChanged();
  // True only when the seek call succeeded and the key was found. The cursor is refreshed either
  // way.
  return ok && table()->found();
}

bool Apollo::found() const {
  return table() && table()->found();
}

bool Apollo::go(uint32_t recno) {
  if (!table()) return check(xbase::Status::state("no table is open"));
  bool ok = check(table()->go(recno));
  cursor_->notifyDataChanged();
  // A record number past the end gives false through eof.
  return ok && !table()->eof();
}

uint32_t Apollo::recNo() const {
  return cursor_->recNo();
}

uint32_t Apollo::recCount() const {
  return table() ? table()->recordCount() : 0;
}

// --- Records

bool Apollo::deleted() const {
  return cursor_->deleted();
}

bool Apollo::evalLogical(const QString& expr, bool* ok) {
  bool result = false;
  bool good = table() ? check(table()->evalLogical(utf8(expr), &result))
                      : check(xbase::Status::state("no table is open"));
  // ok separates a false result from a failed evaluation, which both return false.
  if (ok) *ok = good;
  return good && result;
}

bool Apollo::replace(const QString& field, const QString& value) {
  if (!table()) return check(xbase::Status::state("no table is open"));
  if (table()->eof()) return check(xbase::Status::state("no current record"));
  // Only an edit started here is posted, or cancelled on failure. If the table is already being
  // edited, the value is written and posting is left to whoever began that edit.
  bool started = table()->state() == xbase::EditState::kBrowse;
  if (started && !check(table()->edit())) return false;
  if (!check(cursor_->setText(field, value))) {
    if (started) table()->cancel();
    return false;
  }
  // No refresh is sent in that case.
  if (!started) return true;
  bool ok = check(table()->post());
  if (!ok) table()->cancel();
  cursor_->notifyDataChanged();
  return ok;
}

QString Apollo::getMemo(const QString& field) const {
  return cursor_->memo(field);
}

bool Apollo::empty(const QString& field) const {
  // A field holding only whitespace counts as empty.
  return cursor_->text(field).trimmed().isEmpty();
}

bool Apollo::pack() {
  if (!table()) return check(xbase::Status::state("no table is open"));
  bool ok = check(table()->pack(cursor_->settings().gauge));
  cursor_->notifyDataChanged();
  return ok;
}

bool Apollo::zap() {
  if (!table()) return check(xbase::Status::state("no table is open"));
  bool ok = check(table()->zap());
  cursor_->notifyDataChanged();
  return ok;
}

}  // namespace data
