#include "utilities/duplicate_check.h"

#include <QFile>
#include <algorithm>
#include <utility>

#include "xbase/codepage.h"
#include "xbase/table.h"

namespace utilities {

namespace {

// Soundex digit of an upper-case letter; '0' for the vowels and Y, which
// separate equal digits; '-' for H and W, which do not.
char soundexDigit(char letter) {
  static constexpr char kDigits[] = "01230120022455012623010202";
  const char d = kDigits[letter - 'A'];
  return (letter == 'H' || letter == 'W') ? '-' : d;
}

// The value of a field in the record's stored bytes, without trailing
// blanks, upper-cased through the code page into out.
void upperField(const uint8_t* record, const xbase::FieldDef& f, const uint8_t* upper,
                std::string* out) {
  const uint8_t* p = record + f.offset;
  size_t n = f.length;
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == 0)) --n;
  out->resize(n);
  for (size_t i = 0; i < n; ++i) (*out)[i] = char(upper[p[i]]);
}

// The gauge's share of the walk; the rest is listing the candidates.
constexpr int kWalkShare = 80;

int percentOf(uint64_t i, uint64_t n) {
  return n ? int(std::min<uint64_t>(kWalkShare, i * kWalkShare / n)) : kWalkShare;
}

}  // namespace

std::string soundexCode(std::string_view name, const xbase::CodePage& codePage) {
  std::string code;
  char last = 0;
  for (char ch : name) {
    const char u = char(codePage.upper(uint8_t(ch)));
    if (u < 'A' || u > 'Z') continue;
    const char d = soundexDigit(u);
    if (code.empty()) {
      code += u;
      last = d;
      continue;
    }
    if (d == '-') continue;  // H and W keep the digit before them in force
    if (d != '0' && d != last) code += d;
    last = d;
    if (code.size() == 4) break;
  }
  if (!code.empty()) code.resize(4, '0');
  return code;
}

DuplicateCheck::~DuplicateCheck() {
  removeIndex();
}

bool DuplicateCheck::fail(Outcome* out, const xbase::Status& s) {
  ui_.infoBox("The duplicate check could not be completed: " + QString::fromStdString(s.message()));
  out->failed = true;
  return false;
}

DuplicateCheck::Outcome DuplicateCheck::run(DupKind kind, int streetChars,
                                            const Progress& progress) {
  Outcome out;
  data::RecordCursor& c = *engine_.cursor();
  if (!c.isOpen()) return out;
  xbase::Table* t = c.table();
  removeIndex();

  // Keys are added one by one, each a record of an equal pair; the index
  // then lists exactly the candidates, side by side in name or street order.
  const QString key = kind == DupKind::kStreet ? "upper(STREET)" : "upper(LNAME-FNAME)";
  xbase::Status s = t->createCustomIdx(indexPath_.toStdString(), key.toStdString(), &order_);
  if (!s) {
    order_ = 0;
    QFile::remove(indexPath_);
    fail(&out, s);
    return out;
  }

  std::vector<uint32_t>& pairs = pairs_;
  pairs.clear();
  if (kind == DupKind::kSoundsAlike)
    walkSounds(progress, &out, &pairs);
  else
    walkSorted(kind, std::clamp(streetChars, 1, 30), progress, &out, &pairs);
  if (out.failed) {
    removeIndex();
    return out;
  }

  // The keys go in as found, which for the sorted walks is nearly key
  // order; a record met in two pairs goes in once (keyAdd would ignore it,
  // but only after looking for it). The run can still be cancelled here.
  s = t->setOrder(order_);
  std::vector<bool> added(t->recordCount() + 1);
  const size_t total = pairs.size();
  // After a cancelled walk what it found is listed without asking again.
  const bool ask = progress && !out.cancelled;
  bool stop = false;
  for (size_t i = 0; s && i < total && !stop; ++i) {
    if (added[pairs[i]]) continue;
    added[pairs[i]] = true;
    ++out.candidates;
    s = t->go(pairs[i]);
    if (s) s = t->keyAdd();
    if (ask && !progress(kWalkShare + int((100 - kWalkShare) * (i + 1) / total), out.found)) {
      stop = true;
      out.cancelled = i + 1 < total;
    }
  }
  if (!s) {
    fail(&out, s);
    removeIndex();
    return out;
  }
  c.first();
  c.notifyDataChanged();
  return out;
}

bool DuplicateCheck::step(xbase::Table* t, bool keepGoing, Outcome* out) {
  const xbase::Status s = t->skip(1);
  if (!keepGoing) {
    out->cancelled = s && !t->eof();
    return false;
  }
  if (!s) fail(out, s);
  return bool(s);
}

void DuplicateCheck::walkSorted(DupKind kind, int streetChars, const Progress& progress,
                                Outcome* out, std::vector<uint32_t>* pairs) {
  xbase::Table* t = engine_.cursor()->table();
  const bool street = kind == DupKind::kStreet;
  // Sorted on the last name alone first: with the NAME tag's trimmed
  // concatenation a different record ("Jonesa, Nn") can share the key of a
  // pair ("Jones, Ann") and, sorting between them by record number, hide it.
  const char* tags[] = {street ? "STREET" : "LNAME", street ? "STREET" : "NAME"};
  int sortOrder = t->tagArea(tags[0]);
  if (!sortOrder) sortOrder = t->tagArea(tags[1]);
  if (!sortOrder) {
    fail(out, xbase::Status::notFound(std::string("the index tag ") + tags[0] +
                                      " is missing; rebuild the indexes of this file"));
    return;
  }
  const int first = t->fieldIndex("FNAME"), last = t->fieldIndex("LNAME"),
            streetField = t->fieldIndex("STREET");
  if ((street && streetField < 0) || (!street && (first < 0 || last < 0))) {
    fail(out, xbase::Status::notFound("the file has no name or street fields"));
    return;
  }
  const uint64_t n = t->queryRecCount();
  xbase::Status s = t->setOrder(sortOrder);
  if (s) s = t->goTop();
  if (!s) {
    fail(out, s);
    return;
  }
  const uint8_t* upper = t->codePage().upperTable();
  // The previous values start as something no trimmed, upper-cased value is.
  std::string prevA = "-", prevB = "-", a, b;
  uint32_t prevRecno = 0;
  uint64_t i = 0;
  while (!t->eof()) {
    ++i;
    const uint32_t recno = t->recno();
    const uint8_t* rec = reinterpret_cast<const uint8_t*>(t->recordBytes().data());
    if (!t->deleted()) {
      bool comparable;
      if (street) {
        upperField(rec, t->fields()[streetField], upper, &a);
        if (a.size() > size_t(streetChars)) a.resize(streetChars);
        while (!a.empty() && a.back() == ' ') a.pop_back();
        b.clear();
        comparable = !a.empty();
      } else {
        upperField(rec, t->fields()[last], upper, &a);
        upperField(rec, t->fields()[first], upper, &b);
        if (kind == DupKind::kLastInitial && b.size() > 1) b.resize(1);
        comparable = !a.empty();
      }
      if (comparable && a == prevA && b == prevB) {
        pairs->push_back(prevRecno);
        pairs->push_back(recno);
        ++out->found;
      }
      std::swap(prevA, a);
      std::swap(prevB, b);
      prevRecno = recno;
    }
    if (!step(t, !progress || progress(percentOf(i, n), out->found), out)) break;
  }
}

void DuplicateCheck::walkSounds(const Progress& progress, Outcome* out,
                                std::vector<uint32_t>* pairs) {
  xbase::Table* t = engine_.cursor()->table();
  const int first = t->fieldIndex("FNAME"), last = t->fieldIndex("LNAME");
  if (first < 0 || last < 0) {
    fail(out, xbase::Status::notFound("the file has no name fields"));
    return;
  }
  // No tag sorts by sound: the codes of the whole view are gathered (eight
  // characters fit one integer), one heap per first letter, and each heap is
  // sorted; equal neighbours are pairs. Sorting a letter at a time leaves
  // room to answer Cancel between letters however large the file.
  const uint64_t n = t->queryRecCount();
  using Code = std::pair<uint64_t, uint32_t>;
  std::vector<std::vector<Code>> byLetter(26);
  xbase::Status s = t->setOrder(0);
  if (s) s = t->goTop();
  if (!s) {
    fail(out, s);
    return;
  }
  const xbase::CodePage& cp = t->codePage();
  const auto& fields = t->fields();
  uint64_t i = 0;
  while (!t->eof()) {
    ++i;
    const std::string_view rec = t->recordBytes();
    const auto text = [&](int f) { return rec.substr(fields[f].offset, fields[f].length); };
    if (!t->deleted()) {
      const std::string lastCode = soundexCode(text(last), cp);
      if (!lastCode.empty()) {
        std::string both = lastCode + soundexCode(text(first), cp);
        both.resize(8, ' ');
        uint64_t packed = 0;
        for (char ch : both) packed = packed << 8 | uint8_t(ch);
        byLetter[lastCode[0] - 'A'].emplace_back(packed, t->recno());
      }
    }
    if (!step(t, !progress || progress(percentOf(i, n), out->found), out)) break;
  }
  if (out->failed) return;
  for (std::vector<Code>& codes : byLetter) {
    if (out->cancelled) break;
    std::sort(codes.begin(), codes.end());
    for (size_t k = 1; k < codes.size(); ++k) {
      if (codes[k].first != codes[k - 1].first) continue;
      pairs->push_back(codes[k - 1].second);
      pairs->push_back(codes[k].second);
      ++out->found;
    }
    std::vector<Code>().swap(codes);
    if (progress && !progress(kWalkShare, out->found)) out->cancelled = true;
  }
}

std::vector<uint32_t> DuplicateCheck::candidates() const {
  std::vector<uint32_t> list;
  xbase::Table* t = engine_.cursor()->table();
  if (!t || !order_ || t->order() != order_) return list;
  const uint32_t count = t->positionCount();
  for (uint32_t p = 0; p < count; ++p) list.push_back(t->recnoAtPosition(p));
  return list;
}

bool DuplicateCheck::deleteCurrent() {
  data::RecordCursor& c = *engine_.cursor();
  if (!c.isOpen() || !c.hasRecord()) return false;
  // The deletion mark goes into the edit buffer with ISDEL, so the record
  // is written once, whole, or not at all.
  xbase::Status s = c.state() == xbase::EditState::kBrowse ? c.edit() : xbase::Status::ok();
  if (s) s = c.setLogical("ISDEL", true);
  if (s) s = c.deleteRecord();
  if (s) s = c.post();
  if (!s) {
    c.cancel();
    ui_.infoBox("The record could not be deleted: " + QString::fromStdString(s.message()));
    return false;
  }
  return true;
}

void DuplicateCheck::removeIndex() {
  data::RecordCursor& c = *engine_.cursor();
  if (order_ && c.isOpen()) {
    if (c.state() != xbase::EditState::kBrowse) c.cancel();
    (void)c.table()->closeIdx(order_, true);
    c.notifyDataChanged();
  }
  order_ = 0;
  if (QFile::exists(indexPath_)) QFile::remove(indexPath_);
}

}  // namespace utilities
