// readRtf and insertRtf (see rtf_reader.h). The file is first parsed into
// paragraphs and runs of its own; only a file that parsed is put into the
// document, so a refused file changes nothing.
#include "platform/rtf_reader.h"

#include <QColor>
#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/rtf_tokens.h"

namespace platform {

namespace {

// Error texts handed back through error(); parse stops at the first one, so a refused file carries
// exactly one message.
const char* const kNotRtf = "The file is not an RTF document.";
const char* const kTooDeep = "The RTF document nests its groups too deeply to be read.";

// Lengths past 22 inches (the largest page word processors offer) are damage,
// not layout; they are cut there so that the layout stays workable.
constexpr int kMaxTwips = 31680;
// Font sizes as word processors allow them: 1 to 1638 points, in half points.
constexpr int kMinHalfPoints = 2;
constexpr int kMaxHalfPoints = 3276;

// The character properties a group carries. addText compares them with == so that text in an
// unchanged state joins the last Run, and any differing field starts a new one. halfPoints 24 is
// 12 pt, which is also what \plain and a bare \fs restore.
struct CharState {
  int font = -1;  // font table number; -1 for the document's default font
  int halfPoints = 24;
  bool bold = false, italic = false, underline = false, strike = false, hidden = false;
  int vertical = 0;                    // 1 superscript, -1 subscript
  int foreground = 0, background = 0;  // colour table entries; 0 is "automatic"
  bool operator==(const CharState&) const = default;
};

enum class Align { kLeft, kCenter, kRight, kJustify };

// Paragraph properties, reset to these defaults by \pard. Lengths stay in twips here and become
// points only in blockFormat.
struct ParaState {
  Align align = Align::kLeft;
  int left = 0, right = 0, first = 0, before = 0, after = 0;  // twips
  int lineSpacing = 0;  // \sl: 0 single; with lineMultiple in 240ths of a line
  bool lineMultiple = false;
  bool pageBreakBefore = false;
};

// Where the text of a group goes.
enum class Dest { kBody, kDiscard, kFontTable, kColorTable };

// One entry per open brace. openGroup copies the enclosing entry, so a group inherits its parent's
// formatting and destination. closeGroup pops it, so whatever a group changed is undone when its
// brace closes.
struct GroupState {
  CharState ch;
  ParaState para;
  int uc = 1;  // how many fallback characters follow a \u
  Dest dest = Dest::kBody;
  Dest uprOuter = Dest::kBody;  // where a \upr's Unicode half (\ud) goes
};

// Text written in one unchanging CharState; runs are only ever appended to the paragraph being
// read.
struct Run {
  CharState ch;
  QString text;
};

// One block of the result. The properties are those in force at the paragraph's end, and mark
// gives an empty paragraph its height.
struct Paragraph {
  ParaState para;
  CharState mark;  // the format of the paragraph mark: an empty line's size
  std::vector<Run> runs;
  // Set by \page, \sect or \pagebb; blockFormat turns it into PageBreak_AlwaysBefore.
  bool breakBefore = false;
  bool ended = false;  // closed by \par, not just the end of the file
};

// One font table entry, keyed by its \f number in fonts_. The name is the text gathered inside the
// entry, trimmed when the entry ends.
struct FontInfo {
  QString name;
  QFont::StyleHint hint = QFont::AnyStyle;
  int codePage = 0;  // 0: the document's
};

// What a control word does. Several words share a value (\lin with \li, \highlight and \chcbpat
// with \cb, \qd with \qj), so word() treats them alike.
enum class Kw {
  kAnsi,
  kMac,
  kPc,
  kPca,
  kAnsiCpg,
  kDeff,
  kUc,
  kU,
  kFontTable,
  kColorTable,
  kRed,
  kGreen,
  kBlue,
  kF,
  kFnil,
  kFroman,
  kFswiss,
  kFmodern,
  kFscript,
  kFdecor,
  kFtech,
  kFcharset,
  kPaperW,
  kPaperH,
  kMargL,
  kMargR,
  kMargT,
  kMargB,
  kPgWSxn,
  kPgHSxn,
  kMargLSxn,
  kMargRSxn,
  kMargTSxn,
  kMargBSxn,
  kPard,
  kPar,
  kLine,
  kTab,
  kPage,
  kSect,
  kSectd,
  kSbkNone,
  kSbkPage,
  kQl,
  kQr,
  kQc,
  kQj,
  kLi,
  kRi,
  kFi,
  kSb,
  kSa,
  kSl,
  kSlMult,
  kPageBB,
  kCell,
  kRow,
  kPlain,
  kB,
  kI,
  kUl,
  kUlNone,
  kStrike,
  kFs,
  kCf,
  kCb,
  kSuper,
  kSub,
  kNoSuperSub,
  kV,
  kEmDash,
  kEnDash,
  kBullet,
  kLQuote,
  kRQuote,
  kLDblQuote,
  kRDblQuote,
  kEmSpace,
  kEnSpace,
  kNothing,   // text-free marks that must not count as unknown after \*
  kTextDest,  // destinations whose text is document text (field results, list labels)
  kUpr,
  kUd,
  kBin,
  kSkipDest,  // destinations that hold no document text
};

// Built on first use and kept from then on; the keys are views of string literals, which live as
// long as the program.
const std::unordered_map<std::string_view, Kw>& keywords() {
  static const std::unordered_map<std::string_view, Kw> table = [] {
    std::unordered_map<std::string_view, Kw> t = {
        {"ansi", Kw::kAnsi},
        {"mac", Kw::kMac},
        {"pc", Kw::kPc},
        {"pca", Kw::kPca},
        {"ansicpg", Kw::kAnsiCpg},
        {"deff", Kw::kDeff},
        {"uc", Kw::kUc},
        {"u", Kw::kU},
        {"fonttbl", Kw::kFontTable},
        {"colortbl", Kw::kColorTable},
        {"red", Kw::kRed},
        {"green", Kw::kGreen},
        {"blue", Kw::kBlue},
        {"f", Kw::kF},
        {"fnil", Kw::kFnil},
        {"froman", Kw::kFroman},
        {"fswiss", Kw::kFswiss},
        {"fmodern", Kw::kFmodern},
        {"fscript", Kw::kFscript},
        {"fdecor", Kw::kFdecor},
        {"ftech", Kw::kFtech},
        {"fbidi", Kw::kFnil},
        {"fcharset", Kw::kFcharset},
        {"paperw", Kw::kPaperW},
        {"paperh", Kw::kPaperH},
        {"margl", Kw::kMargL},
        {"margr", Kw::kMargR},
        {"margt", Kw::kMargT},
        {"margb", Kw::kMargB},
        {"pgwsxn", Kw::kPgWSxn},
        {"pghsxn", Kw::kPgHSxn},
        {"marglsxn", Kw::kMargLSxn},
        {"margrsxn", Kw::kMargRSxn},
        {"margtsxn", Kw::kMargTSxn},
        {"margbsxn", Kw::kMargBSxn},
        {"pard", Kw::kPard},
        {"par", Kw::kPar},
        {"line", Kw::kLine},
        {"tab", Kw::kTab},
        {"page", Kw::kPage},
        {"sect", Kw::kSect},
        {"sectd", Kw::kSectd},
        {"sbknone", Kw::kSbkNone},
        {"sbkpage", Kw::kSbkPage},
        {"sbkcol", Kw::kSbkPage},
        {"sbkeven", Kw::kSbkPage},
        {"sbkodd", Kw::kSbkPage},
        {"ql", Kw::kQl},
        {"qr", Kw::kQr},
        {"qc", Kw::kQc},
        {"qj", Kw::kQj},
        {"qd", Kw::kQj},
        {"li", Kw::kLi},
        {"lin", Kw::kLi},
        {"ri", Kw::kRi},
        {"rin", Kw::kRi},
        {"fi", Kw::kFi},
        {"sb", Kw::kSb},
        {"sa", Kw::kSa},
        {"sl", Kw::kSl},
        {"slmult", Kw::kSlMult},
        {"pagebb", Kw::kPageBB},
        {"cell", Kw::kCell},
        {"nestcell", Kw::kCell},
        {"row", Kw::kRow},
        {"nestrow", Kw::kRow},
        {"plain", Kw::kPlain},
        {"b", Kw::kB},
        {"i", Kw::kI},
        {"ulnone", Kw::kUlNone},
        {"strike", Kw::kStrike},
        {"striked", Kw::kStrike},
        {"fs", Kw::kFs},
        {"cf", Kw::kCf},
        {"cb", Kw::kCb},
        {"highlight", Kw::kCb},
        {"chcbpat", Kw::kCb},
        {"super", Kw::kSuper},
        {"sub", Kw::kSub},
        {"nosupersub", Kw::kNoSuperSub},
        {"v", Kw::kV},
        {"emdash", Kw::kEmDash},
        {"endash", Kw::kEnDash},
        {"bullet", Kw::kBullet},
        {"lquote", Kw::kLQuote},
        {"rquote", Kw::kRQuote},
        {"ldblquote", Kw::kLDblQuote},
        {"rdblquote", Kw::kRDblQuote},
        {"emspace", Kw::kEmSpace},
        {"enspace", Kw::kEnSpace},
        {"qmspace", Kw::kEnSpace},
        {"upr", Kw::kUpr},
        {"ud", Kw::kUd},
        {"bin", Kw::kBin},
        {"fldrslt", Kw::kTextDest},
        {"listtext", Kw::kTextDest},
        {"pntext", Kw::kTextDest},
        {"field", Kw::kNothing},
        {"rtf", Kw::kNothing},
        {"ltrmark", Kw::kNothing},
        {"rtlmark", Kw::kNothing},
        {"zwj", Kw::kNothing},
        {"zwnj", Kw::kNothing},
    };
    // Every underline style is an underline here; \ulc is its colour.
    for (std::string_view u : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulth",
                               "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash",
                               "ulhwave", "ulldash", "ululdbwave", "ulw", "ulwave"})
      t.emplace(u, Kw::kUl);
    // A word from this list makes word() skip its whole group at once, whether or not \* came
    // before it. \fldinst is skipped here while \fldrslt is read, so a field shows only its last
    // result.
    for (std::string_view d : {"aftncn",
                               "aftnsep",
                               "aftnsepc",
                               "annotation",
                               "atnauthor",
                               "atndate",
                               "atnicn",
                               "atnid",
                               "atnparent",
                               "atnref",
                               "atntime",
                               "atrfend",
                               "atrfstart",
                               "author",
                               "background",
                               "bkmkend",
                               "bkmkstart",
                               "buptim",
                               "colorschememapping",
                               "comment",
                               "company",
                               "creatim",
                               "datafield",
                               "datastore",
                               "do",
                               "doccomm",
                               "docvar",
                               "falt",
                               "fchars",
                               "filetbl",
                               "fldinst",
                               "footer",
                               "footerf",
                               "footerl",
                               "footerr",
                               "footnote",
                               "ftncn",
                               "ftnsep",
                               "ftnsepc",
                               "generator",
                               "header",
                               "headerf",
                               "headerl",
                               "headerr",
                               "hlinkbase",
                               "info",
                               "keywords",
                               "latentstyles",
                               "lchars",
                               "listoverridetable",
                               "listtable",
                               "manager",
                               "mmathPr",
                               "nextfile",
                               "nonshppict",
                               "objdata",
                               "object",
                               "operator",
                               "panose",
                               "pgdsctbl",
                               "pict",
                               "pn",
                               "pnseclvl",
                               "pntxta",
                               "pntxtb",
                               "printim",
                               "private",
                               "protusertbl",
                               "revtbl",
                               "revtim",
                               "rsidtbl",
                               "shp",
                               "shpinst",
                               "shppict",
                               "sp",
                               "stylesheet",
                               "subject",
                               "tc",
                               "template",
                               "themedata",
                               "title",
                               "txe",
                               "userprops",
                               "wgrffmtfilter",
                               "writereservation",
                               "xe",
                               "xmlnstbl"})
      t.emplace(d, Kw::kSkipDest);
    return t;
  }();
  return table;
}

// Reads the whole file in one call to parse(); paragraphs(), page() and the two format makers are
// meant for after parse returned true. Text bytes collect in pending_, are decoded with the code
// page in force, and addText sends them to the current paragraph, the open font entry, or nowhere,
// by the group's destination.
class RtfParser {
 public:
  // bytes_ is a view, so the array passed in has to outlive the parser.
  explicit RtfParser(QByteArrayView bytes) : bytes_(bytes), tok_(bytes) {}

  // False with error() when the bytes are refused.
  bool parse();
  QString error() const { return error_; }
  bool hasPage() const { return hasPage_; }
  PageLayout page() const;
  const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }
  // Looks fonts and colours up in the tables parse filled.
  QTextCharFormat charFormat(const CharState& ch) const;
  // Static because a paragraph's block format needs neither table.
  static QTextBlockFormat blockFormat(const Paragraph& p);

 private:
  // The innermost group's state; parse reaches any token only after the opening brace of {\rtf has
  // pushed the first group.
  GroupState& st() { return stack_.back(); }
  bool openGroup();
  void closeGroup();
  bool skipGroup();
  void word(const RtfToken& t);
  void symbol(char c);
  // literal: from \'hh, never a separator of the font or colour table.
  void addBytes(QByteArrayView bytes, bool literal = false);
  void flushBytes();
  void addText(const QString& s);
  void addChar(QChar c) { addText(QString(c)); }
  int codePage() const;
  void endParagraph();
  void pageBreak();
  void endFontEntry();
  void endDocument();
  void pageValue(std::optional<int>* field, const RtfToken& t);

  QByteArrayView bytes_;
  RtfTokenizer tok_;
  QString error_;
  std::vector<GroupState> stack_;
  bool star_ = false;      // \* seen: an unknown destination that follows is skipped
  int skipChars_ = 0;      // fallback characters of a \u still to drop
  bool finished_ = false;  // the outermost group closed

  RtfCodePages codePages_;
  // Set by \ansi, \mac, \pc, \pca or \ansicpg; the code page of any text whose font names none.
  int ansiCodePage_ = 1252;
  QByteArray pending_;  // text bytes not yet decoded
  // The code page pending_ was gathered in. addBytes flushes before changing it, so one buffer
  // never mixes code pages.
  int pendingCodePage_ = 1252;

  // Fonts by \f number; a number given twice keeps the later entry.
  std::map<int, FontInfo> fonts_;
  // The \deff font: used for text with font -1 and for numbers the table lacks.
  int defaultFont_ = 0;
  bool inFontEntry_ = false;
  size_t fontEntryDepth_ = 0;  // the group depth where the entry began
  int fontNumber_ = 0;
  FontInfo font_;  // the entry being read
  // One entry per semicolon of the colour table, in order. An entry with no \red, \green or \blue
  // is nullopt, and charFormat sets no colour for it. Index 0 is never applied.
  std::vector<std::optional<QColor>> colors_;
  // Components of the colour entry being read, cleared at each semicolon.
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorGiven_ = false;

  std::vector<Paragraph> paragraphs_;
  // The paragraph being read; moved into paragraphs_ when it ends.
  Paragraph current_;
  // Whether \sect starts a new page. \sbknone turns it off; \sectd and the page-like \sbk words
  // turn it on.
  bool sectionBreaksPage_ = true;
  // Count of \sect seen. The section page values are only taken while it is 0, that is, from the
  // first section.
  int sections_ = 0;

  // True once any page or margin word carried a number; otherwise resultOf leaves the page unset.
  bool hasPage_ = false;
  std::optional<int> paper_[2], margins_[4];          // document: w h; l r t b
  std::optional<int> sectPaper_[2], sectMargins_[4];  // first section's, which win
};

// Refuses anything that does not begin, after leading whitespace, with {\rtf. It then takes tokens
// until the outermost group closes or the bytes run out; bytes after that closing brace are never
// read.
bool RtfParser::parse() {
  qsizetype start = 0;
  while (start < bytes_.size() && QChar::isSpace(static_cast<unsigned char>(bytes_[start])))
    ++start;
  if (!bytes_.sliced(start).startsWith("{\\rtf")) {
    error_ = QString::fromLatin1(kNotRtf);
    return false;
  }
  // The tokenizer starts past the whitespace, so its first token is the opening brace.
  tok_.skipBytes(start);
  while (!finished_) {
    const RtfToken t = tok_.next();
    switch (t.kind) {
      case RtfToken::kEnd:
        // Groups left open at the end: the file was cut short. What was
        // read stands, as word processors do.
        endDocument();
        return true;
      case RtfToken::kGroupOpen:
        if (!openGroup()) return false;
        break;
      case RtfToken::kGroupClose:
        closeGroup();
        break;
      case RtfToken::kControlWord:
        if (skipChars_ > 0) {
          --skipChars_;
          // Binary data never counts as text; its bytes go with the word.
          if (t.word == "bin" && t.hasParam) tok_.skipBytes(t.param);
          break;
        }
        word(t);
        // Only skipGroup's depth limit sets an error inside word(); parse stops at once when it
        // does.
        if (!error_.isEmpty()) return false;
        break;
      case RtfToken::kControlSymbol:
        if (skipChars_ > 0) {
          --skipChars_;
          break;
        }
        symbol(t.symbol);
        break;
      case RtfToken::kHexByte:
        if (skipChars_ > 0) {
          --skipChars_;
          break;
        }
        // A hex byte ends any pending \*; only a control word directly after \* can open an
        // unknown destination.
        star_ = false;
        {
          // The byte is passed as literal, so an escaped semicolon in a font or colour table stays
          // part of the name instead of ending the entry.
          const char b = static_cast<char>(t.param);
          addBytes(QByteArrayView(&b, 1), true);
        }
        break;
      case RtfToken::kText: {
        star_ = false;
        // One text token may hold several fallback characters. With skipChars_ at 2, text "xyz"
        // leaves "z" and skipChars_ at 0.
        QByteArrayView text = t.word;
        if (skipChars_ > 0) {
          const qsizetype n = std::min<qsizetype>(skipChars_, text.size());
          skipChars_ -= static_cast<int>(n);
          text = text.sliced(n);
        }
        if (!text.isEmpty()) addBytes(text);
        break;
      }
    }
  }
  return true;
}

bool RtfParser::openGroup() {
  // Flushed before the copy is pushed, so bytes read under the outer group are decoded and placed
  // with the outer group's font and destination.
  flushBytes();
  star_ = false;
  // Entering a group cancels a pending \* and any fallback still to skip.
  skipChars_ = 0;
  // kRtfMaxGroupDepth bounds the stack; at that many open groups the file is refused instead of
  // read on.
  if (static_cast<int>(stack_.size()) >= kRtfMaxGroupDepth) {
    error_ = QString::fromLatin1(kTooDeep);
    return false;
  }
  // The first group starts from the defaults; every later one from a copy of its parent.
  if (stack_.empty()) {
    stack_.emplace_back();
  } else {
    stack_.push_back(stack_.back());
  }
  return true;
}

void RtfParser::closeGroup() {
  // Text still pending belongs to this group and is placed with its formatting before the state is
  // popped.
  flushBytes();
  star_ = false;
  skipChars_ = 0;
  // A font entry without its semicolon ends with its group; groups inside
  // it (\panose, \falt) do not end it.
  if (inFontEntry_ && stack_.size() == fontEntryDepth_) endFontEntry();
  // Closing the outermost group ends the document. Its state stays on the stack so that
  // endDocument can still read it.
  if (stack_.size() == 1) {
    endDocument();
    finished_ = true;
    return;
  }
  stack_.pop_back();
}

// Steps over the rest of the current group without looking inside, except
// for binary data, whose bytes may look like braces.
bool RtfParser::skipGroup() {
  // Text before the destination word is placed before its contents are stepped over.
  flushBytes();
  // depth starts at 1 because the group's opening brace is already behind. The loop ends on the
  // matching close, and closeGroup then pops the group's state like any other.
  int depth = 1;
  while (depth > 0) {
    const RtfToken t = tok_.next();
    switch (t.kind) {
      // A file cut short inside a skipped group ends as in parse; finished_ stops parse's loop.
      case RtfToken::kEnd:
        endDocument();
        finished_ = true;
        return true;
      case RtfToken::kGroupOpen:
        // Braces inside a skipped group are not pushed, yet count against the same limit. With 10
        // groups open and depth 2, the next brace is checked as 12.
        if (static_cast<int>(stack_.size()) + depth >= kRtfMaxGroupDepth) {
          error_ = QString::fromLatin1(kTooDeep);
          return false;
        }
        ++depth;
        break;
      case RtfToken::kGroupClose:
        --depth;
        break;
      case RtfToken::kControlWord:
        if (t.word == "bin" && t.hasParam) tok_.skipBytes(t.param);
        break;
      default:
        break;
    }
  }
  closeGroup();
  return true;
}

// Inside the font table the text is the open entry's name, so that entry's \fcharset decides.
// Elsewhere the current font's code page is used, and the document's code page when the font is
// unknown or gives 0.
int RtfParser::codePage() const {
  const GroupState& s = stack_.back();
  if (s.dest == Dest::kFontTable) return font_.codePage ? font_.codePage : ansiCodePage_;
  auto it = fonts_.find(s.ch.font < 0 ? defaultFont_ : s.ch.font);
  if (it != fonts_.end() && it->second.codePage) return it->second.codePage;
  return ansiCodePage_;
}

void RtfParser::addBytes(QByteArrayView bytes, bool literal) {
  const Dest dest = st().dest;
  if (dest == Dest::kBody || dest == Dest::kFontTable) {
    const int cp = codePage();
    // A change of code page flushes first, so each stretch of bytes is decoded with its own.
    if (cp != pendingCodePage_) flushBytes();
    pendingCodePage_ = cp;
    if (dest == Dest::kBody) {
      pending_.append(bytes);
      return;
    }
    // A font's name ends at its semicolon.
    for (char b : bytes) {
      if (b == ';' && !literal) {
        // endFontEntry flushes the name gathered so far. Bytes after the semicolon are still
        // appended, but with no entry open addText drops them.
        endFontEntry();
      } else {
        pending_.append(b);
      }
    }
    return;
  }
  if (dest == Dest::kColorTable) {
    for (char b : bytes) {
      // Only plain semicolons separate entries; escaped ones are ignored here.
      if (b != ';' || literal) continue;
      // \red255\green0\blue0; adds the colour (255,0,0). A bare ; adds nullopt.
      colors_.push_back(colorGiven_ ? std::optional<QColor>(QColor(red_, green_, blue_))
                                    : std::nullopt);
      red_ = green_ = blue_ = 0;
      colorGiven_ = false;
    }
  }
}

void RtfParser::flushBytes() {
  // All pending bytes are decoded at once, so a character split over several tokens or \'hh
  // escapes is joined before decoding.
  if (pending_.isEmpty()) return;
  const QString s = codePages_.decode(pendingCodePage_, pending_);
  // Cleared before addText, which would otherwise flush the same bytes again.
  pending_.clear();
  addText(s);
}

void RtfParser::addText(const QString& s) {
  // Bytes still pending come before this text, so they are placed first to keep the order.
  if (!pending_.isEmpty()) flushBytes();
  const GroupState& g = st();
  // In the font table, text only ever extends the open entry's name.
  if (g.dest == Dest::kFontTable) {
    if (inFontEntry_) font_.name += s;
    return;
  }
  // Text of other destinations and hidden (\v) text is dropped.
  if (g.dest != Dest::kBody || g.ch.hidden) return;
  QString text;
  text.reserve(s.size());
  for (QChar c : s) {
    // Characters that would split a block or stand for an object inside a
    // QTextDocument are not text a file can put there.
    const char16_t u = c.unicode();
    // Tab is the only control character kept; the line separator that \line adds passes through.
    if ((u < 0x20 && u != '\t') || u == 0x2029 || u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1)
      continue;
    text.append(c);
  }
  // No empty run is ever added.
  if (text.isEmpty()) return;
  // Text in the same state as the last run extends it.
  if (current_.runs.empty() || !(current_.runs.back().ch == g.ch))
    current_.runs.push_back({g.ch, {}});
  current_.runs.back().text += text;
}

void RtfParser::endParagraph() {
  // The paragraph takes the properties and mark format in force at its \par, not those at its
  // start.
  flushBytes();
  current_.para = st().para;
  current_.mark = st().ch;
  // breakBefore may already be set by a \page that came before any text.
  current_.breakBefore = current_.breakBefore || current_.para.pageBreakBefore;
  current_.ended = true;
  paragraphs_.push_back(std::move(current_));
  // Reset after the move so the next paragraph starts empty.
  current_ = Paragraph();
}

// A page break inside a paragraph ends it: a block cannot break mid-way.
void RtfParser::pageBreak() {
  // With no text yet, the break goes onto the paragraph about to start instead of ending an empty
  // one; \page\page therefore gives one break.
  flushBytes();
  if (!current_.runs.empty()) endParagraph();
  current_.breakBefore = true;
}

void RtfParser::endFontEntry() {
  // Does nothing when no entry is open, so the semicolon, the entry's closing group and the next
  // \f can each call it.
  if (!inFontEntry_) return;
  flushBytes();
  inFontEntry_ = false;
  font_.name = font_.name.trimmed();
  fonts_[fontNumber_] = font_;
}

// Keeps a last paragraph that had no \par, unless it holds neither text nor a break. It keeps
// ended false, so putParagraphs adds no block after it.
void RtfParser::endDocument() {
  // With no group ever opened there is no state to read.
  if (stack_.empty()) return;
  flushBytes();
  if (!current_.runs.empty() || current_.breakBefore) {
    current_.para = st().para;
    current_.mark = st().ch;
    current_.breakBefore = current_.breakBefore || current_.para.pageBreakBefore;
    paragraphs_.push_back(std::move(current_));
    current_ = Paragraph();
  }
}

// A page word without a number changes nothing. A number is stored as given and only clamped in
// page().
void RtfParser::pageValue(std::optional<int>* field, const RtfToken& t) {
  if (!t.hasParam) return;
  *field = t.param;
  hasPage_ = true;
}

void RtfParser::word(const RtfToken& t) {
  // \* applies only to the word right after it, so it is taken and cleared first.
  const bool star = star_;
  star_ = false;
  const auto& table = keywords();
  const auto it = table.find(std::string_view(t.word.data(), t.word.size()));
  if (it == table.end()) {
    // An unknown word after \* opens a destination this reader does not
    // know: its whole group goes. Other unknown words are ignored.
    if (star) skipGroup();
    return;
  }
  const Kw kw = it->second;
  // Flushed before any state change, so pending text keeps the format it was written in.
  flushBytes();
  GroupState& g = st();
  const int p = t.param;
  // \b and \b1 turn a property on; \b0 turns it off.
  const bool on = !t.hasParam || p != 0;
  // The number clamped to lo..hi, or 0 when absent. It serves colour components too, so \red300
  // gives 255.
  auto twips = [&](int lo, int hi) { return t.hasParam ? std::clamp(p, lo, hi) : 0; };
  switch (kw) {
    case Kw::kAnsi:
      ansiCodePage_ = 1252;
      break;
    case Kw::kMac:
      ansiCodePage_ = 10000;
      break;
    case Kw::kPc:
      ansiCodePage_ = 437;
      break;
    case Kw::kPca:
      ansiCodePage_ = 850;
      break;
    case Kw::kAnsiCpg:
      if (t.hasParam && p > 0) ansiCodePage_ = p;
      break;
    case Kw::kDeff:
      if (t.hasParam) defaultFont_ = p;
      break;
    case Kw::kUc:
      if (t.hasParam) g.uc = std::clamp(p, 0, 16);
      break;
    case Kw::kU:
      if (t.hasParam) {
        const int v = p < 0 ? p + 65536 : p;
        if (v >= 0 && v <= 0xFFFF) addChar(QChar(static_cast<char16_t>(v)));
        skipChars_ = g.uc;
      }
      break;
    case Kw::kFontTable:
      g.dest = Dest::kFontTable;
      break;
    case Kw::kColorTable:
      g.dest = Dest::kColorTable;
      // A new colour table replaces any earlier one.
      colors_.clear();
      break;
    case Kw::kRed:
      red_ = twips(0, 255), colorGiven_ = true;
      break;
    case Kw::kGreen:
      green_ = twips(0, 255), colorGiven_ = true;
      break;
    case Kw::kBlue:
      blue_ = twips(0, 255), colorGiven_ = true;
      break;
    case Kw::kF:
      if (!t.hasParam) break;
      // In the font table, \f closes the entry before and opens a new one, and fontEntryDepth_
      // lets the entry end with its group. Elsewhere it picks the font for the text.
      if (g.dest == Dest::kFontTable) {
        endFontEntry();
        inFontEntry_ = true;
        fontEntryDepth_ = stack_.size();
        fontNumber_ = p;
        font_ = FontInfo();
      } else {
        g.ch.font = p;
      }
      break;
    case Kw::kFnil:
      // The family words set the hint of the entry being read, whatever the destination.
      font_.hint = QFont::AnyStyle;
      break;
    case Kw::kFroman:
      font_.hint = QFont::Serif;
      break;
    case Kw::kFswiss:
      font_.hint = QFont::SansSerif;
      break;
    case Kw::kFmodern:
      font_.hint = QFont::Monospace;
      break;
    case Kw::kFscript:
      font_.hint = QFont::Cursive;
      break;
    case Kw::kFdecor:
      font_.hint = QFont::Decorative;
      break;
    case Kw::kFtech:
      font_.hint = QFont::AnyStyle;
      break;
    case Kw::kFcharset:
      if (g.dest == Dest::kFontTable && t.hasParam)
        font_.codePage = RtfCodePages::codePageOfCharset(p);
      break;
    case Kw::kPaperW:
      pageValue(&paper_[0], t);
      break;
    case Kw::kPaperH:
      pageValue(&paper_[1], t);
      break;
    case Kw::kMargL:
      pageValue(&margins_[0], t);
      break;
    case Kw::kMargR:
      pageValue(&margins_[1], t);
      break;
    case Kw::kMargT:
      pageValue(&margins_[2], t);
      break;
    case Kw::kMargB:
      pageValue(&margins_[3], t);
      break;
    case Kw::kPgWSxn:
      // Section page values count only before the first \sect; later sections' values are ignored.
      if (sections_ == 0) pageValue(&sectPaper_[0], t);
      break;
    case Kw::kPgHSxn:
      if (sections_ == 0) pageValue(&sectPaper_[1], t);
      break;
    case Kw::kMargLSxn:
      if (sections_ == 0) pageValue(&sectMargins_[0], t);
      break;
    case Kw::kMargRSxn:
      if (sections_ == 0) pageValue(&sectMargins_[1], t);
      break;
    case Kw::kMargTSxn:
      if (sections_ == 0) pageValue(&sectMargins_[2], t);
      break;
    case Kw::kMargBSxn:
      if (sections_ == 0) pageValue(&sectMargins_[3], t);
      break;
    case Kw::kPard:
      // \pard resets paragraph properties only; character format stays.
      g.para = ParaState();
      break;
    case Kw::kPar:
    case Kw::kRow:
      // \row also ends a paragraph, so each table row becomes one block with its cells separated
      // by the tabs \cell adds. Outside the body both are ignored.
      if (g.dest == Dest::kBody) endParagraph();
      break;
    case Kw::kLine:
      // A line break inside the block, not a new paragraph.
      addChar(QChar::LineSeparator);
      break;
    case Kw::kTab:
    case Kw::kCell:
      addChar(u'\t');
      break;
    case Kw::kPage:
      if (g.dest == Dest::kBody) pageBreak();
      break;
    case Kw::kSect:
      if (g.dest != Dest::kBody) break;
      ++sections_;
      // Without a page break, a section end still closes a paragraph that has text.
      if (sectionBreaksPage_) {
        pageBreak();
      } else if (!current_.runs.empty()) {
        endParagraph();
      }
      break;
    case Kw::kSectd:
      sectionBreaksPage_ = true;
      break;
    case Kw::kSbkNone:
      sectionBreaksPage_ = false;
      break;
    case Kw::kSbkPage:
      sectionBreaksPage_ = true;
      break;
    case Kw::kQl:
      g.para.align = Align::kLeft;
      break;
    case Kw::kQr:
      g.para.align = Align::kRight;
      break;
    case Kw::kQc:
      g.para.align = Align::kCenter;
      break;
    case Kw::kQj:
      g.para.align = Align::kJustify;
      break;
    case Kw::kLi:
      g.para.left = twips(-kMaxTwips, kMaxTwips);
      break;
    case Kw::kRi:
      g.para.right = twips(-kMaxTwips, kMaxTwips);
      break;
    case Kw::kFi:
      g.para.first = twips(-kMaxTwips, kMaxTwips);
      break;
    case Kw::kSb:
      g.para.before = twips(0, kMaxTwips);
      break;
    case Kw::kSa:
      g.para.after = twips(0, kMaxTwips);
      break;
    case Kw::kSl:
      // The sign is kept: negative \sl means exact spacing in blockFormat.
      g.para.lineSpacing = twips(-kMaxTwips, kMaxTwips);
      break;
    case Kw::kSlMult:
      g.para.lineMultiple = on;
      break;
    case Kw::kPageBB:
      g.para.pageBreakBefore = on;
      break;
    case Kw::kPlain:
      // \plain resets character format, not paragraph format.
      g.ch = CharState();
      break;
    case Kw::kB:
      g.ch.bold = on;
      break;
    case Kw::kI:
      g.ch.italic = on;
      break;
    case Kw::kUl:
      g.ch.underline = on;
      break;
    case Kw::kUlNone:
      g.ch.underline = false;
      break;
    case Kw::kStrike:
      g.ch.strike = on;
      break;
    case Kw::kFs:
      // A bare \fs is 12 pt again. \fs0 becomes 2 (1 pt) and \fs9999 becomes 3276.
      g.ch.halfPoints = t.hasParam ? std::clamp(p, kMinHalfPoints, kMaxHalfPoints) : 24;
      break;
    case Kw::kCf:
      // A negative index falls to 0, which applies no colour.
      g.ch.foreground = std::max(0, p);
      break;
    case Kw::kCb:
      g.ch.background = std::max(0, p);
      break;
    case Kw::kSuper:
      // \super0 clears any vertical shift, subscript included.
      g.ch.vertical = on ? 1 : 0;
      break;
    case Kw::kSub:
      g.ch.vertical = on ? -1 : 0;
      break;
    case Kw::kNoSuperSub:
      g.ch.vertical = 0;
      break;
    case Kw::kV:
      g.ch.hidden = on;
      break;
    case Kw::kEmDash:
      addChar(QChar(0x2014));
      break;
    case Kw::kEnDash:
      addChar(QChar(0x2013));
      break;
    case Kw::kBullet:
      addChar(QChar(0x2022));
      break;
    case Kw::kLQuote:
      addChar(QChar(0x2018));
      break;
    case Kw::kRQuote:
      addChar(QChar(0x2019));
      break;
    case Kw::kLDblQuote:
      addChar(QChar(0x201C));
      break;
    case Kw::kRDblQuote:
      addChar(QChar(0x201D));
      break;
    case Kw::kEmSpace:
      addChar(QChar(0x2003));
      break;
    case Kw::kEnSpace:
      addChar(QChar(0x2002));
      break;
    case Kw::kNothing:
      break;
    // Nothing to do: the text of \fldrslt, \listtext and \pntext stays in the body, so a field's
    // shown result and a list label read as plain text.
    case Kw::kTextDest:
      break;
    case Kw::kUpr:
      // {\upr{8-bit text}{\*\ud{the same in Unicode}}}: only the Unicode half is read.
      g.uprOuter = g.dest;
      g.dest = Dest::kDiscard;
      break;
    case Kw::kUd:
      g.dest = g.uprOuter;
      break;
    case Kw::kBin:
      // \bin's bytes are stepped over unread, even in the body.
      if (t.hasParam) tok_.skipBytes(t.param);
      break;
    case Kw::kSkipDest:
      // A depth error from skipGroup stays in error_, and parse checks it as soon as word()
      // returns.
      skipGroup();
      break;
  }
}

void RtfParser::symbol(char c) {
  // \* only marks the next control word; text before it is placed first.
  if (c == '*') {
    flushBytes();
    star_ = true;
    return;
  }
  star_ = false;
  switch (c) {
    case '\\':
    case '{':
    case '}':
      // Escaped braces and backslash are ordinary text bytes in the current code page.
      addBytes(QByteArrayView(&c, 1));
      break;
    case '~':
      // \~, \- and \_ become the non-breaking space, the soft hyphen and the non-breaking hyphen.
      addChar(QChar(0x00A0));
      break;
    case '-':
      addChar(QChar(0x00AD));
      break;
    case '_':
      addChar(QChar(0x2011));
      break;
    case '\t':
      addChar(u'\t');
      break;
    default:
      break;  // \| \: and the rest mark things this reader has no use for
  }
}

PageLayout RtfParser::page() const {
  // A first-section value wins over the document's, which wins over the default.
  auto pick = [](const std::optional<int>& sect, const std::optional<int>& doc, int dflt) {
    return sect ? *sect : doc ? *doc : dflt;
  };
  // Unset values take RTF's own defaults (letter size, 1.25-inch sides).
  PageLayout l;
  l.paperWidth = pick(sectPaper_[0], paper_[0], 12240);
  l.paperHeight = pick(sectPaper_[1], paper_[1], 15840);
  l.marginLeft = pick(sectMargins_[0], margins_[0], 1800);
  l.marginRight = pick(sectMargins_[1], margins_[1], 1800);
  l.marginTop = pick(sectMargins_[2], margins_[2], 1440);
  l.marginBottom = pick(sectMargins_[3], margins_[3], 1440);
  // A damaged page is mended so that at least half an inch of text area is
  // left each way, instead of a layout with no room for a letter.
  constexpr int kMinPaper = 1440, kMinText = 720, kMaxPaper = 2 * kMaxTwips;
  // Paper is kept between 1 inch and twice kMaxTwips each way.
  l.paperWidth = std::clamp(l.paperWidth, kMinPaper, kMaxPaper);
  l.paperHeight = std::clamp(l.paperHeight, kMinPaper, kMaxPaper);
  // Margins are first made non-negative. When a pair leaves less than half an inch, both shrink by
  // one factor. Left and right of 12000 on a 12240 page give room 11520 and scale 0.48, so each
  // becomes 5760.
  auto fit = [](int& a, int& b, int room) {
    a = std::max(0, a);
    b = std::max(0, b);
    if (a + b <= room) return;
    const double scale = static_cast<double>(room) / (static_cast<double>(a) + b);
    a = static_cast<int>(a * scale);
    b = static_cast<int>(b * scale);
  };
  fit(l.marginLeft, l.marginRight, l.paperWidth - kMinText);
  fit(l.marginTop, l.marginBottom, l.paperHeight - kMinText);
  return l;
}

QTextCharFormat RtfParser::charFormat(const CharState& ch) const {
  QTextCharFormat f;
  // A number missing from the table falls back to the \deff font. A font with no name leaves the
  // family unset, so the document's default font applies.
  auto font = fonts_.find(ch.font < 0 ? defaultFont_ : ch.font);
  if (font == fonts_.end()) font = fonts_.find(defaultFont_);
  if (font != fonts_.end() && !font->second.name.isEmpty()) {
    f.setFontFamilies(QStringList{font->second.name});
    if (font->second.hint != QFont::AnyStyle) f.setFontStyleHint(font->second.hint);
  }
  // \fs21 gives 10.5 pt.
  f.setFontPointSize(ch.halfPoints / 2.0);
  if (ch.bold) f.setFontWeight(QFont::Bold);
  if (ch.italic) f.setFontItalic(true);
  if (ch.underline) f.setFontUnderline(true);
  if (ch.strike) f.setFontStrikeOut(true);
  if (ch.vertical > 0) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (ch.vertical < 0) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  auto color = [&](int i) -> std::optional<QColor> {
    // Index 0 and any index past the table's end give no colour.
    return i > 0 && i < static_cast<int>(colors_.size()) ? colors_[i] : std::nullopt;
  };
  if (auto c = color(ch.foreground)) f.setForeground(*c);
  if (auto c = color(ch.background)) f.setBackground(*c);
  return f;
}

QTextBlockFormat RtfParser::blockFormat(const Paragraph& p) {
  QTextBlockFormat b;
  switch (p.para.align) {
    case Align::kLeft:
      break;
    case Align::kCenter:
      b.setAlignment(Qt::AlignHCenter);
      break;
    case Align::kRight:
      b.setAlignment(Qt::AlignRight);
      break;
    case Align::kJustify:
      b.setAlignment(Qt::AlignJustify);
      break;
  }
  // Twips divided by 20 are points, the unit the editor keeps inside the document: \li720 becomes
  // 36. Zero values are left unset.
  if (p.para.left) b.setLeftMargin(p.para.left / 20.0);
  if (p.para.right) b.setRightMargin(p.para.right / 20.0);
  if (p.para.first) b.setTextIndent(p.para.first / 20.0);
  if (p.para.before) b.setTopMargin(p.para.before / 20.0);
  if (p.para.after) b.setBottomMargin(p.para.after / 20.0);
  const int sl = p.para.lineSpacing;
  if (sl != 0) {
    // \sl360\slmult1 gives 360 × 100 / 240 = 150 percent. The value is clamped to 24..2400, that
    // is 10 to 1000 percent, and its sign is ignored.
    if (p.para.lineMultiple) {
      b.setLineHeight(std::clamp(std::abs(sl), 24, 2400) * 100.0 / 240,
                      QTextBlockFormat::ProportionalHeight);
    } else if (sl > 0) {
      // Positive \sl is a minimum height (\sl240 is at least 12 pt); negative is exact.
      b.setLineHeight(sl / 20.0, QTextBlockFormat::MinimumHeight);
    } else {
      b.setLineHeight(-sl / 20.0, QTextBlockFormat::FixedHeight);
    }
  }
  if (p.breakBefore) b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  return b;
}

// Puts the parsed paragraphs at the cursor. With `replacing`, the first
// paragraph takes over the cursor's block; otherwise it joins the text
// there, and a file that ends with a paragraph mark leaves the rest of the
// cursor's block as a block of its own, as typed.
void putParagraphs(const RtfParser& parser, QTextCursor& c, bool replacing) {
  const auto& paras = parser.paragraphs();
  // The cursor block's formats, saved before anything is inserted, go to the block that the text
  // after the cursor moves into.
  const QTextBlockFormat tailBlock = c.blockFormat();
  const QTextCharFormat tailChar = c.blockCharFormat();
  for (size_t i = 0; i < paras.size(); ++i) {
    const Paragraph& p = paras[i];
    // Each later paragraph opens a new block at the cursor. The first one either adopts the
    // cursor's block or, when not replacing, continues it and keeps that block's format.
    if (i > 0) {
      c.insertBlock(RtfParser::blockFormat(p), parser.charFormat(p.mark));
    } else if (replacing) {
      c.setBlockFormat(RtfParser::blockFormat(p));
      c.setBlockCharFormat(parser.charFormat(p.mark));
    }
    for (const Run& r : p.runs) c.insertText(r.text, parser.charFormat(r.ch));
  }
  // Inserting "A\par B\par" between x and y of "xy" gives the blocks "xA", "B" and "y".
  if (!replacing && !paras.empty() && paras.back().ended) c.insertBlock(tailBlock, tailChar);
}

// The error is filled only on refusal, the page only when the file gave a page value.
RtfReadResult resultOf(const RtfParser& parser, bool ok) {
  RtfReadResult r;
  r.ok = ok;
  if (!ok) {
    r.error = parser.error();
    return r;
  }
  r.hasPage = parser.hasPage();
  if (r.hasPage) r.page = parser.page();
  return r;
}

}  // namespace

RtfReadResult readRtf(const QByteArray& rtf, QTextDocument& doc) {
  RtfParser parser(rtf);
  // Parsing comes before the document is touched, so a refused file leaves it as it was.
  if (!parser.parse()) return resultOf(parser, false);
  const bool undo = doc.isUndoRedoEnabled();
  // Undo is off while the document is rebuilt, so the load is no undoable step; the earlier
  // setting is put back afterwards.
  doc.setUndoRedoEnabled(false);
  doc.clear();
  QTextCursor c(&doc);
  putParagraphs(parser, c, true);
  doc.setUndoRedoEnabled(undo);
  // A freshly read document counts as unchanged.
  doc.setModified(false);
  return resultOf(parser, true);
}

RtfReadResult insertRtf(const QByteArray& rtf, QTextCursor& at) {
  RtfParser parser(rtf);
  if (!parser.parse()) return resultOf(parser, false);
  // Removing the selection and inserting the file form one edit block, so the paste is a single
  // undo step.
  at.beginEditBlock();
  at.removeSelectedText();
  putParagraphs(parser, at, false);
  at.endEditBlock();
  return resultOf(parser, true);
}

}  // namespace platform
