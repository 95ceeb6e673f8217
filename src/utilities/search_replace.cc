/*
 * Builds the confirmation text, the match test and the text substitution for a replace request.
 * SearchReplace::run then narrows the engine's view to the live records (and the filter), walks
 * them in record order, and edits each matching record. Afterwards it restores the view, the order
 * and the current record it found. When the request is not case sensitive, both sides are
 * upper-cased through the table's code page before they are compared.
 */
#include "utilities/search_replace.h"

#include "data/text_helpers.h"
#include "utilities/progress_pacer.h"
#include "xbase/table.h"

namespace utilities {

QString replaceConfirmation(const ReplaceRequest& r) {
  QString what;
  // With no find value the question says "is empty", whatever exact is set to.
  if (r.findValue.isEmpty()) {
    what = "is empty ";
  } else {
    what = (r.exact ? "exactly matches: " : "contains: ") + QString("\"%1\"").arg(r.findValue) +
           (r.caseSensitive ? "  (case sensitive)" : " (not case sensitive)");
  }
  QString action;
  if (r.replaceValue.isEmpty())
    action = r.wholeField ? "and delete the entire field " : "and delete the matching text ";
  else
    action = (r.wholeField ? "and replace the entire field with "
                           : "and replace only the matching text with ") +
             QString("\"%1\"").arg(r.replaceValue);
  return "Find records where field " + r.caption + "\n" + what + "\n" + action;
}

bool replaceMatches(const QString& value, const ReplaceRequest& r,
                    const xbase::CodePage& codePage) {
  // A value of blanks only is empty, as the engine's EMPTY( sees it.
  if (r.findValue.isEmpty()) return value.trimmed().isEmpty();
  const QString v = r.caseSensitive ? value : data::upperInCodePage(value, codePage);
  const QString f = r.caseSensitive ? r.findValue : data::upperInCodePage(r.findValue, codePage);
  return r.exact ? v == f : v.contains(f);
}

QString replaceText(const QString& value, const QString& find, const QString& replacement,
                    bool caseSensitive, const xbase::CodePage& codePage) {
  // An empty needle would match at every position; the value comes back unchanged instead.
  if (find.isEmpty()) return value;
  constexpr int kMostOccurrences = 51;
  // Occurrences are found in the folded copy, but the kept pieces are cut from value, so unmatched
  // text keeps its case. With value "abcAbc", find "b", replacement "X" and no case: matches at 1
  // and 4 give "aX", then "aXcAX", then the tail "c", for "aXcAXc".
  const QString haystack = caseSensitive ? value : data::upperInCodePage(value, codePage);
  const QString needle = caseSensitive ? find : data::upperInCodePage(find, codePage);
  QString out;
  qsizetype from = 0;
  for (int n = 0; n < kMostOccurrences; ++n) {
    const qsizetype at = haystack.indexOf(needle, from);
    if (at < 0) break;
    out += value.mid(from, at - from) + replacement;
    // The scan resumes after the occurrence, so text already scanned, and the replacement itself,
    // is never searched again.
    from = at + needle.size();
  }
  return out + value.mid(from);
}

SearchReplace::Outcome SearchReplace::fail(Outcome out, const QString& what,
                                           const xbase::Status& s) {
  // The engine's message is appended to the caller's lead-in; the outcome keeps the count reached
  // so far.
  ui_.infoBox(what + QString::fromStdString(s.message()));
  out.failed = true;
  return out;
}

SearchReplace::Outcome SearchReplace::run(const ReplaceRequest& r, const Progress& progress) {
  Outcome out;
  data::RecordCursor& c = *engine_.cursor();
  // A closed cursor or a field the table lacks gives an empty outcome that is not marked failed,
  // so no box is shown.
  if (!c.isOpen() || c.table()->fieldIndex(r.field.toStdString()) < 0) return out;
  // The view, the current record and the order are saved here so they can be put back after the
  // walk.
  const QString view = engine_.dbFilter();
  const uint32_t recno = c.recNo();
  const int order = engine_.indexOrd();
  // Records flagged deleted are never changed: the engine leaves out those
  // marked deleted, and the view those whose ISDEL says so, so the walk
  // reads only the records that may change.
  engine_.setDeleted(true);
  // The filter goes in parentheses so that an .OR. inside it cannot get round the !ISDEL test.
  const QString scope = r.filter.isEmpty() ? "!ISDEL" : "(" + r.filter + ") .and. !ISDEL";
  if (!engine_.query(scope)) return fail(out, "The filter cannot be used: ", engine_.lastError());
  // Record order, so that no change can move a record within the walk.
  engine_.setOrder(0);
  const uint32_t total = engine_.queryRecCount();
  const xbase::CodePage& codePage = c.table()->codePage();
  ProgressPacer pacer;
  uint32_t visited = 0;
  for (c.first(); !c.eof(); c.next()) {
    ++visited;
    const QString value = c.text(r.field);
    if (replaceMatches(value, r, codePage)) {
      // With an empty find value, a match means the field is blank, so the whole field becomes
      // replaceValue just as with wholeField.
      const QString changed =
          r.wholeField
              ? r.replaceValue
              : (r.findValue.isEmpty()
                     ? r.replaceValue
                     : replaceText(value, r.findValue, r.replaceValue, r.caseSensitive, codePage));
      // Each step runs only if the one before succeeded; the first failing status cancels the
      // pending edit and ends the walk.
      xbase::Status s = c.edit();
      if (s) s = c.setText(r.field, changed);
      if (s) s = c.post();
      if (!s) {
        c.cancel();
        out = fail(out, "The record could not be changed: ", s);
        break;
      }
      ++out.replaced;
    }
    // The count is widened before multiplying: 50 of 200 visited gives 25, and a large visited
    // times 100 cannot overflow 32 bits.
    if (progress && pacer.due()) progress(total ? int(qint64(visited) * 100 / total) : 100);
  }
  // A final 100 is sent even when the walk broke off on a failure.
  if (progress) progress(100);
  engine_.setOrder(order);
  engine_.query(view);
  if (recno > 0) c.goTo(recno);
  return out;
}

}  // namespace utilities
