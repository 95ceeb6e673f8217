/*
 * Implements the xbase tool's commands: info, dump, count, create, append, delete, pack, zap,
 * index, reindex, check and seek. Each command passes its arguments to parse with its own list of
 * allowed flags and the number of positional values it expects. It then opens the table through
 * openTable and does one operation. Reading commands open the table read-only; changing commands
 * open it exclusively. Status failures become exit codes through fail and argument errors through
 * usage. Results go to stdout and messages to stderr.
 */
#include "commands.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "csv.h"
#include "xbase/table.h"

namespace xbasetool {

namespace {

using xbase::Code;
using xbase::Status;
using xbase::Table;

// Prints the status and maps its code to an exit code. Several codes share one exit code, as
// Corrupt, NotSupported and ReadOnly all give kExitBadFile. A code outside the listed cases falls
// through to kExitIo.
int fail(const Status& s) {
  std::fprintf(stderr, "xbase: %s\n", s.toString().c_str());
  switch (s.code()) {
    case Code::kOk: return kExitOk;
    case Code::kNotFound: return kExitNotFound;
    case Code::kCorrupt:
    case Code::kNotSupported:
    case Code::kReadOnly: return kExitBadFile;
    case Code::kInUse: return kExitInUse;
    case Code::kIoError: return kExitIo;
    case Code::kInvalidArgument:
    case Code::kEncoding:
    case Code::kSyntax:
    case Code::kState: return kExitBadInput;
  }
  return kExitIo;
}

// Every argument error shares this exit code and the pointer to --help.
int usage(const std::string& message) {
  std::fprintf(stderr, "xbase: %s (xbase --help shows the usage)\n", message.c_str());
  return kExitUsage;
}

// Parsed "FILE [more positional] [--flag value]..." arguments.
struct Options {
  std::string file;
  std::string where;
  std::string format = "csv";
  std::string csv;
  std::string encoding;
  std::string order;  // --order TAG
  bool deleted = false;
  bool soft = false;
  bool exact = false;
  bool recno = false;
  std::vector<std::string> rest;  // positional values after FILE
};

// These four flags take no value. Every other allowed flag takes the next argument as its value.
bool isSwitch(const std::string& flag) {
  return flag == "--deleted" || flag == "--soft" || flag == "--exact" || flag == "--recno";
}

// want: positional values expected (FILE included); what names them in the
// message when the count is wrong.
bool parse(const Args& args, const std::vector<std::string>& allowed, Options* o,
           std::string* error, size_t want = 1, const char* what = "one FILE") {
  // A flag is accepted only if this command lists it, even when another command knows it. Flags
  // may come before, between or after the positional values.
  auto allowedFlag = [&](const std::string& f) {
    for (const auto& a : allowed)
      if (a == f) return true;
    return false;
  };
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) == 0) {
      if (!allowedFlag(a)) {
        *error = "unknown option " + a;
        return false;
      }
      if (isSwitch(a)) {
        if (a == "--deleted") o->deleted = true;
        else if (a == "--soft") o->soft = true;
        else if (a == "--exact") o->exact = true;
        else o->recno = true;
        continue;
      }
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      // The next argument is taken as the value whatever it looks like, so "--where --soft" sets
      // where to "--soft".
      const std::string& v = args[++i];
      if (a == "--where") o->where = v;
      else if (a == "--format") o->format = v;
      else if (a == "--csv") o->csv = v;
      else if (a == "--encoding") o->encoding = v;
      else if (a == "--order") o->order = v;
    } else {
      positional.push_back(a);
    }
  }
  // Example: with want 3, the arguments "a.dbf NAME UPPER(name)" give file "a.dbf" and rest
  // {"NAME", "UPPER(name)"}.
  if (positional.size() != want) {
    *error = std::string("expected ") + what;
    return false;
  }
  o->file = positional[0];
  o->rest.assign(positional.begin() + 1, positional.end());
  return true;
}

Status openTable(const Options& o, bool readOnly, std::unique_ptr<Table>* t) {
  xbase::OpenOptions oo;
  // Read-only opens are shared and accept an unknown code page by showing the raw bytes. Opens
  // that change the table are exclusive and do not set that option.
  oo.readOnly = readOnly;
  oo.exclusive = !readOnly;
  oo.unknownCodePageAsBytes = readOnly;
  Status s = Table::open(o.file, oo, t);
  // The note appears only after a successful open. The table is still returned.
  if (s && !(*t)->codePageKnown())
    std::fprintf(stderr, "xbase: note: code page mark 0x%02X is not supported; text is shown as "
                 "Windows-1252 bytes\n", (*t)->header().codePageMark);
  return s;
}

const char* versionName(uint8_t v) {
  switch (v) {
    case 0x02: return "FoxBASE";
    case 0x03: return "FoxPro 2.x / dBASE III, no memo";
    case 0x30: return "Visual FoxPro";
    case 0x31: return "Visual FoxPro, auto-increment";
    case 0x32: return "Visual FoxPro, varchar/varbinary";
    case 0x83: return "dBASE III with DBT memo";
    case 0x8B: return "dBASE IV with DBT memo";
    case 0xF5: return "FoxPro 2.x with FPT memo";
    default: return "other xBase";
  }
}

// What an order is besides its expressions: "unique, candidate", "" for none.
std::string tagFlags(const xbase::TagInfo& info) {
  std::string flags;
  auto add = [&](const std::string& f) { flags += (flags.empty() ? "" : ", ") + f; };
  if (info.unique()) add("unique");
  if (info.candidate()) add("candidate");
  if (info.descending) add("descending");
  if (info.nullable()) add("nullable");
  if (info.foreignCollation()) add("collation " + info.collation);
  return flags;
}

void printTags(Table& t) {
  // Three situations are possible: index missing, index present with no tags, and a list of tags.
  // Only the last prints "index:" with a name.
  if (t.structuralIndexMissing()) std::printf("structural index missing\n");
  if (!t.indexTrusted()) std::printf("index: not trusted (not closed cleanly)\n");
  if (t.orderCount() == 0) {
    if (!t.structuralIndexMissing()) std::printf("index: (none)\n");
    return;
  }
  // Order numbers run from 1 to orderCount(). The index name is taken from order 1.
  std::printf("index: %s\ntags: %d\n", t.indexName(1).c_str(), t.orderCount());
  for (int n = 1; n <= t.orderCount(); ++n) {
    const xbase::Order* o = t.orderInfo(n);
    const xbase::TagInfo& info = o->tag->info();
    std::printf("  %d %s\n", n, o->name.c_str());
    std::printf("    key: %s\n", info.keyExpr.c_str());
    if (!info.forExpr.empty()) std::printf("    for: %s\n", info.forExpr.c_str());
    std::printf("    key length: %u\n", info.keyLength);
    std::string flags = tagFlags(info);
    if (!flags.empty()) std::printf("    flags: %s\n", flags.c_str());
    // A tag that cannot be maintained is still listed, together with the reason it cannot be kept
    // up to date.
    if (!o->maintainable())
      std::printf("    cannot be kept up to date: %s\n", o->readOnlyReason.c_str());
  }
}

// Selects the order --order names; exit code, kExitOk when selected.
int selectOrder(Table& t, const Options& o) {
  // Callers return any nonzero result at once, so this relies on kExitOk being zero.
  if (o.order.empty()) return kExitOk;
  // tagArea returns 0 when the table has no tag with that name.
  int n = t.tagArea(o.order);
  if (n == 0) {
    std::fprintf(stderr, "xbase: %s has no tag \"%s\"%s\n", o.file.c_str(), o.order.c_str(),
                 t.structuralIndexMissing() ? " (its structural index is missing)" : "");
    return kExitBadInput;
  }
  Status s = t.setOrder(n);
  return s ? kExitOk : fail(s);
}

}  // namespace

int cmdInfo(const Args& args) {
  Options o;
  std::string err;
  // info takes no flags, only FILE.
  if (!parse(args, {}, &o, &err)) return usage(err);
  std::unique_ptr<Table> t;
  Status s = openTable(o, true, &t);
  if (!s) return fail(s);
  const auto& h = t->header();
  std::printf("file: %s\n", t->path().c_str());
  std::printf("version: 0x%02X (%s)\n", h.version, versionName(h.version));
  // The year comes from lastUpdateYear() and the month and day from the raw header fields.
  std::printf("last update: %04d-%02d-%02d\n", h.lastUpdateYear(), h.month, h.day);
  std::printf("code page: %d (mark 0x%02X)\n", t->codePage().id(), h.codePageMark);
  std::printf("records: %u%s\n", t->recordCount(),
              t->countWasRepaired() ? " (header count was larger than the file holds)" : "");
  std::printf("header length: %u\nrecord length: %u\n", h.headerLength, h.recordLength);
  std::printf("table flags: 0x%02X\n", h.tableFlags);
  std::printf("memo file: %s\n", t->memoPath().empty() ? "(none)" : t->memoPath().c_str());
  std::printf("fields: %zu\n", h.fields.size());
  for (const auto& f : h.fields) {
    // The type is printed as its letter. The FieldType values are the type letters themselves, as
    // the cast in cmdCreate also relies on.
    std::printf("  %-10s %c %3u", f.name.c_str(), static_cast<char>(f.type), f.length);
    if (f.decimals) std::printf(" %u", f.decimals);
    std::printf("\n");
  }
  printTags(*t);
  return kExitOk;
}

// count allows --where, --deleted and --order; dump also allows --format and --recno. --format is
// still checked for count, where it always keeps "csv".
static int dumpOrCount(const Args& args, bool dump) {
  Options o;
  std::string err;
  std::vector<std::string> flags = {"--where", "--deleted", "--order"};
  if (dump) {
    flags.push_back("--format");
    flags.push_back("--recno");
  }
  if (!parse(args, flags, &o, &err)) return usage(err);
  if (o.format != "csv" && o.format != "tsv") return usage("--format is csv or tsv");
  std::unique_ptr<Table> t;
  Status s = openTable(o, true, &t);
  if (!s) return fail(s);
  t->setShowDeleted(o.deleted);
  // The order is selected before the query is set, so the query is applied to the table in that
  // order.
  if (int e = selectOrder(*t, o)) return e;
  if (!o.where.empty()) {
    s = t->setQuery(o.where);
    if (!s) return fail(s);
  }
  if (!dump) {
    // In an order only the records its tag holds count (a FOR tag has fewer).
    std::printf("%u\n", o.order.empty() ? t->queryRecCount() : t->positionCount());
    return kExitOk;
  }
  const char sep = o.format == "tsv" ? '\t' : ',';
  std::string line, value;
  // Leading columns in this order: _RECNO, _DELETED, then the fields.
  auto addColumn = [&](const std::string& v) {
    if (!line.empty()) line.push_back(sep);
    line += v;
  };
  // _RECNO goes straight into the empty line. addColumn adds a separator only when the line
  // already holds something. For example, with --recno and --deleted and fields A and B, the
  // header is "_RECNO,_DELETED,A,B".
  if (o.recno) line = "_RECNO";
  if (o.deleted) addColumn("_DELETED");
  for (const auto& f : t->fields()) {
    // A field column gets a separator unless it is the first column of the line. The header names
    // are written unquoted.
    if (&f != &t->fields().front() || o.recno || o.deleted) line.push_back(sep);
    line += f.name;
  }
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stdout);
  // The loop ends at end of file or at the first failing move. A failed move is reported after the
  // loop.
  for (s = t->goTop(); s && !t->eof(); s = t->skip(1)) {
    line.clear();
    if (o.recno) line = std::to_string(t->recno());
    if (o.deleted) addColumn(t->deleted() ? "T" : "F");
    for (int i = 0; i < static_cast<int>(t->fields().size()); ++i) {
      if (i > 0 || o.recno || o.deleted) line.push_back(sep);
      s = t->getText(i, &value, true);
      // The failure is wrapped with the record number but keeps its original code, so the exit
      // code is unchanged.
      if (!s) return fail(Status(s.code(), "record " + std::to_string(t->recno()) + ": " +
                                               s.message()));
      line += csvQuote(value, sep);
    }
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  if (!s) return fail(s);
  // Write errors on stdout show up when it is flushed, and they give kExitIo.
  return std::fflush(stdout) == 0 ? kExitOk : kExitIo;
}

int cmdDump(const Args& args) { return dumpOrCount(args, true); }
int cmdCount(const Args& args) { return dumpOrCount(args, false); }

int cmdCreate(const Args& args) {
  Options o;
  std::string err;
  // The field list must be one argument, so it needs quoting in the shell when it contains spaces.
  if (!parse(args, {}, &o, &err, 2, "FILE and a field list")) return usage(err);
  xbase::FieldList fields;
  std::stringstream all(o.rest[0]);
  std::string item;
  // Items are split at commas and words at whitespace. For example, "NAME C 30, AMOUNT N 8 2"
  // gives NAME with width 30 and AMOUNT with width 8 and 2 decimals. An empty item, such as one
  // after a trailing comma, is skipped.
  while (std::getline(all, item, ',')) {
    std::stringstream words(item);
    std::string name, type;
    int width = 0, decimals = 0;
    words >> name >> type;
    if (name.empty()) continue;
    if (type.size() != 1) return usage("field \"" + name + "\" needs a type letter C, N, L, D or M");
    if (!(words >> width)) width = 0;
    if (!(words >> decimals)) decimals = 0;
    std::string rest;
    if (words >> rest) return usage("unexpected \"" + rest + "\" in field " + name);
    xbase::FieldDef f;
    f.name = name;
    // The letter is upper-cased, so "c" works like "C". Whether the letter is a known type is left
    // to Table::create.
    f.type = static_cast<xbase::FieldType>(std::toupper(static_cast<unsigned char>(type[0])));
    // The range is checked before the narrowing casts below, so an oversized width cannot wrap.
    if (width < 0 || width > 65535 || decimals < 0 || decimals > 255)
      return usage("field " + name + " has an impossible width");
    f.length = static_cast<uint16_t>(width);
    f.decimals = static_cast<uint8_t>(decimals);
    // Only Character and Numeric fields require a width here. Other types may leave it at 0.
    if (f.type == xbase::FieldType::kCharacter || f.type == xbase::FieldType::kNumeric) {
      if (width == 0) return usage("field " + name + " needs a width");
    }
    fields.push_back(f);
  }
  if (fields.empty()) return usage("the field list is empty");
  Status s = Table::create(o.file, fields);
  return s ? kExitOk : fail(s);
}

int cmdAppend(const Args& args) {
  Options o;
  std::string err;
  if (!parse(args, {"--csv", "--encoding"}, &o, &err)) return usage(err);
  if (o.csv.empty()) return usage("append needs --csv IN.csv");
  if (!o.encoding.empty() && o.encoding != "cp1252" && o.encoding != "utf-8")
    return usage("--encoding is cp1252 or utf-8");
  std::ifstream in(o.csv, std::ios::binary);
  // The CSV file is opened before the table, so a missing input fails without an exclusive open of
  // the table.
  if (!in) return fail(Status::notFound("file " + o.csv + " not found"));
  std::unique_ptr<Table> t;
  Status s = openTable(o, false, &t);
  if (!s) return fail(s);
  const xbase::CodePage& cp1252 = xbase::CodePage::windows1252();
  CsvReader csv(in);
  std::vector<std::string> row;
  std::string text;
  unsigned long added = 0;
  // One run is one operation: records go to the file in blocks.
  const uint32_t before = t->recordCount();
  s = t->beginBlockAppend();
  if (!s) return fail(s);
  const size_t nfields = t->fields().size();
  while (csv.next(&row)) {
    if (row.size() == 1 && row[0].empty()) continue;  // blank line
    // A row may have fewer values than the table has fields; the fields left over get no value
    // from the row. Extra values are rejected.
    if (row.size() > nfields) {
      std::fprintf(stderr, "xbase: line %ld: %zu values for %zu fields\n", csv.line(), row.size(),
                   nfields);
      return kExitBadInput;
    }
    s = t->append();
    for (size_t i = 0; s && i < row.size(); ++i) {
      // Without --encoding, valid UTF-8 is taken as UTF-8 and anything else
      // as Windows-1252, value by value.
      bool utf8 = o.encoding == "utf-8" || (o.encoding.empty() && xbase::isValidUtf8(row[i]));
      const std::string* value = &row[i];
      if (!utf8) {
        cp1252.decode(row[i], &text);
        value = &text;
      }
      s = t->setText(static_cast<int>(i), *value);
      if (!s) {
        // Most engine messages name the field already; say it once.
        const std::string field = "field " + t->fields()[i].name + ": ";
        std::string message = s.message();
        if (message.rfind(field, 0) != 0) message = field + message;
        s = Status(s.code(), "line " + std::to_string(csv.line()) + ", " + message);
      }
    }
    if (s) s = t->post();
    if (!s) {
      // The unposted record is cancelled first, then the block is ended so that earlier posted
      // records reach the file.
      t->cancel();
      // Records still waiting in the block go to the file now; a block
      // that failed is not counted.
      (void)t->endBlockAppend();
      added = t->recordCount() - before;
      std::fprintf(stderr, "xbase: %lu records appended before the error\n", added);
      return fail(s);
    }
    // This counts posted records. It is exact only when the run succeeds, which is why the error
    // path uses recordCount instead.
    ++added;
  }
  if (!csv.error().empty()) {
    std::fprintf(stderr, "xbase: %s; %lu records appended before it\n", csv.error().c_str(), added);
    return kExitBadInput;
  }
  // A failing close is reported as an error, and the count is not printed.
  s = t->close();
  if (!s) return fail(s);
  std::printf("%lu records appended\n", added);
  return kExitOk;
}

int cmdDelete(const Args& args) {
  Options o;
  std::string err;
  if (!parse(args, {"--where"}, &o, &err)) return usage(err);
  // Without a condition this would mark the whole table: make the caller say so.
  if (o.where.empty()) return usage("delete needs --where EXPR");
  std::unique_ptr<Table> t;
  Status s = openTable(o, false, &t);
  if (!s) return fail(s);
  // Records already marked deleted are hidden, so they are neither matched again nor counted.
  t->setShowDeleted(false);
  s = t->setQuery(o.where);
  if (!s) return fail(s);
  // Collect first: marking a record hides it from the view being walked.
  std::vector<uint32_t> matches;
  for (s = t->goTop(); s && !t->eof(); s = t->skip(1)) matches.push_back(t->recno());
  if (!s) return fail(s);
  // Each record is reached by number, so the walk no longer depends on the filtered view.
  for (uint32_t r : matches) {
    s = t->go(r);
    if (s) s = t->markDeleted(true);
    if (!s) return fail(s);
  }
  s = t->close();
  if (!s) return fail(s);
  std::printf("%zu records marked deleted\n", matches.size());
  return kExitOk;
}

int cmdPack(const Args& args) {
  Options o;
  std::string err;
  if (!parse(args, {}, &o, &err)) return usage(err);
  std::unique_ptr<Table> t;
  Status s = openTable(o, false, &t);
  if (!s) return fail(s);
  // The record count is read before pack, so the difference is the number of records pack removed.
  uint32_t before = t->recordCount();
  s = t->pack();
  if (!s) return fail(s);
  std::printf("%u records kept, %u removed\n", t->recordCount(), before - t->recordCount());
  return kExitOk;
}

int cmdZap(const Args& args) {
  Options o;
  std::string err;
  if (!parse(args, {}, &o, &err)) return usage(err);
  std::unique_ptr<Table> t;
  Status s = openTable(o, false, &t);
  if (!s) return fail(s);
  // zap takes no flags and prints nothing on success.
  s = t->zap();
  return s ? kExitOk : fail(s);
}

int cmdIndex(const Args& args) {
  Options o;
  std::string err;
  if (!parse(args, {}, &o, &err, 3, "FILE, a tag name and a key expression")) return usage(err);
  std::unique_ptr<Table> t;
  Status s = openTable(o, false, &t);
  if (!s) return fail(s);
  const std::string& tag = o.rest[0];
  // This must be checked before indexTag, because the tag always exists once indexTag succeeds.
  bool replacing = t->tagArea(tag) != 0;
  int order = 0;
  s = t->indexTag(tag, o.rest[1], &order);
  // The name and order are read while the table is still open. The printed name comes from the
  // table, not from the argument.
  std::string name = t->tagName(order);
  if (s) s = t->close();
  if (!s) return fail(s);
  std::printf("tag %s %s: order %d\n", name.c_str(), replacing ? "replaced" : "created", order);
  return kExitOk;
}

int cmdReindex(const Args& args) {
  Options o;
  std::string err;
  if (!parse(args, {}, &o, &err)) return usage(err);
  std::unique_ptr<Table> t;
  Status s = openTable(o, false, &t);
  if (!s) return fail(s);
  // The tag expressions live in the index itself: without it there is
  // nothing to rebuild from.
  if (t->structuralIndexMissing()) {
    std::fprintf(stderr,
                 "xbase: the structural index of %s is missing or unreadable; "
                 "create its tags again with xbase index\n",
                 o.file.c_str());
    return kExitBadFile;
  }
  s = t->reindex();
  // The tag count is read before close.
  int tags = t->orderCount();
  if (s) s = t->close();
  if (!s) return fail(s);
  std::printf("%d tags rebuilt\n", tags);
  return kExitOk;
}

int cmdCheck(const Args& args) {
  Options o;
  std::string err;
  if (!parse(args, {}, &o, &err)) return usage(err);
  std::unique_ptr<Table> t;
  Status s = openTable(o, true, &t);
  if (!s) return fail(s);
  std::vector<std::string> report, notes;
  // Notes are printed whatever the outcome. Any report line makes the check fail with
  // kExitCheckFailed, even when s is ok.
  s = t->checkIndexes(&report, &notes);
  for (const auto& n : notes) std::printf("note: %s\n", n.c_str());
  if (!s && report.empty()) return fail(s);  // failed without saying why
  if (!report.empty()) {
    for (const auto& line : report) std::printf("%s\n", line.c_str());
    std::printf("check failed\n");
    return std::fflush(stdout) == 0 ? kExitCheckFailed : kExitIo;
  }
  std::printf("ok: %d tags\n", t->orderCount());
  return std::fflush(stdout) == 0 ? kExitOk : kExitIo;
}

int cmdSeek(const Args& args) {
  Options o;
  std::string err;
  if (!parse(args, {"--soft", "--exact", "--deleted"}, &o, &err, 3, "FILE, a tag name and a key"))
    return usage(err);
  std::unique_ptr<Table> t;
  Status s = openTable(o, true, &t);
  if (!s) return fail(s);
  // The tag argument is put into order so that selectOrder reports an unknown tag the same way
  // --order does.
  o.order = o.rest[0];
  t->setShowDeleted(o.deleted);
  if (int e = selectOrder(*t, o)) return e;
  t->setSoftSeek(o.soft);
  t->setExact(o.exact);
  s = t->seek(o.rest[1]);
  if (!s) return fail(s);
  // Three outcomes: a match, no match with the table positioned on a following record, or no match
  // at end of file.
  if (t->found())
    std::printf("found %u\n", t->recno());
  else if (!t->eof())
    std::printf("not found, next %u\n", t->recno());
  else
    std::printf("not found\n");
  return std::fflush(stdout) == 0 ? kExitOk : kExitIo;
}

}  // namespace xbasetool
