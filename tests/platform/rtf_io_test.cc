// The RTF reader and writer: what files from other word processors carry,
// damaged and hostile files, and documents written here read back the same.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <functional>

#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

namespace platform {
namespace {

// What a run of text looks like, in the terms a letter cares about.
struct RunLook {
  // The fields are in the order the brace initialisers in the tests fill them, so an expected run
  // such as {"U", "Arial", 12, false, false, true} sets underline. Reordering the fields would
  // silently change the meaning of every expectation.
  QString text, family;
  // This is the resolved point size. It stays 0 only in a look that was built by hand with no
  // size.
  double points = 0;
  bool bold = false, italic = false, underline = false, strike = false;
  QString foreground, background;  // "#rrggbb" or empty
  bool operator==(const RunLook&) const = default;
};

// gtest uses this to print readable runs when a comparison of run vectors fails.
std::ostream& operator<<(std::ostream& os, const RunLook& r) {
  return os << '"' << r.text.toStdString() << "\" " << r.family.toStdString() << ' ' << r.points
            << (r.bold ? " b" : "") << (r.italic ? " i" : "") << (r.underline ? " u" : "")
            << (r.strike ? " s" : "") << " fg=" << r.foreground.toStdString()
            << " bg=" << r.background.toStdString();
}

// Paragraph layout is held in points, as Qt stores it. The defaulted == lets a whole document's
// paragraphs be checked against an expected vector in one comparison.
struct BlockLook {
  // Holds only the horizontal part, normalised by blockLookOf.
  Qt::Alignment align;
  double left, right, first, before, after;
  bool breakBefore;
  bool operator==(const BlockLook&) const = default;
};

// gtest uses this to print paragraphs when a vector comparison fails.
std::ostream& operator<<(std::ostream& os, const BlockLook& b) {
  return os << "align=" << int(b.align) << " li=" << b.left << " ri=" << b.right
            << " fi=" << b.first << " sb=" << b.before << " sa=" << b.after
            << " break=" << b.breakBefore;
}

// Gives empty both when the property was never set and when it holds a brush with no fill, so a
// cleared colour compares equal to an absent one. Otherwise it gives QColor::name(), the "#rrggbb"
// form.
QString colorName(const QTextCharFormat& f, QTextFormat::Property p) {
  if (!f.hasProperty(p)) return {};
  const QBrush b = f.brushProperty(p);
  return b.style() == Qt::NoBrush ? QString() : b.color().name();
}

// Resolves the fragment's font against the document default, so a run with no family or size
// compares by what would be shown. Any weight from DemiBold up counts as bold.
RunLook lookOf(const QString& text, const QTextCharFormat& f, const QTextDocument& doc) {
  const QFont font = f.font().resolve(doc.defaultFont());
  return {text,
          font.family(),
          font.pointSizeF(),
          font.weight() >= QFont::DemiBold,
          font.italic(),
          f.fontUnderline(),
          f.fontStrikeOut(),
          colorName(f, QTextFormat::ForegroundBrush),
          colorName(f, QTextFormat::BackgroundBrush)};
}

// Gives one look per fragment of the block. Qt merges adjacent text with equal formats into one
// fragment, so expectations list merged runs, such as "N " in the formats test.
std::vector<RunLook> runsOf(const QTextBlock& block) {
  std::vector<RunLook> runs;
  for (auto it = block.begin(); !it.atEnd(); ++it)
    runs.push_back(lookOf(it.fragment().text(), it.fragment().charFormat(), *block.document()));
  return runs;
}

// Gives one vector of runs per block, in document order.
std::vector<std::vector<RunLook>> runsOf(const QTextDocument& doc) {
  std::vector<std::vector<RunLook>> all;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) all.push_back(runsOf(b));
  return all;
}

// Masks the alignment to its horizontal part and drops AlignAbsolute, then maps AlignLeading to
// AlignLeft. This way a leading block compares equal to one read back as explicitly left. Break is
// true only when the always-before bit of the page-break policy is set.
BlockLook blockLookOf(const QTextBlock& block) {
  const QTextBlockFormat f = block.blockFormat();
  Qt::Alignment h = f.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
  if (h == Qt::AlignLeading) h = Qt::AlignLeft;
  return {h,
          f.leftMargin(),
          f.rightMargin(),
          f.textIndent(),
          f.topMargin(),
          f.bottomMargin(),
          bool(f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)};
}

// Gives one look per block, in document order.
std::vector<BlockLook> blocksOf(const QTextDocument& doc) {
  std::vector<BlockLook> all;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) all.push_back(blockLookOf(b));
  return all;
}

// Family and size are always set. Bold, italic and underline are set only when true, so flags that
// are not asked for stay absent rather than explicitly false.
QTextCharFormat charFormat(const QString& family, double points, bool bold = false,
                           bool italic = false, bool underline = false) {
  QTextCharFormat f;
  f.setFontFamilies({family});
  f.setFontPointSize(points);
  if (bold) f.setFontWeight(QFont::Bold);
  if (italic) f.setFontItalic(true);
  if (underline) f.setFontUnderline(true);
  return f;
}

// A short name for readRtf, used by tests that only need the result.
RtfReadResult read(const QByteArray& rtf, QTextDocument& doc) {
  return readRtf(rtf, doc);
}

// The blocks' text joined by line breaks, with line separators and no-break
// spaces as they are (toPlainText would turn them into plain ones).
QString plainText(const QByteArray& rtf) {
  // Reads into a fresh document, so nothing from an earlier case can leak in.
  QTextDocument doc;
  const RtfReadResult r = readRtf(rtf, doc);
  // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns a
  // value. A failed read still goes on to compare whatever text it left.
  EXPECT_TRUE(r.ok) << r.error.toStdString();
  QStringList blocks;
  // Joining without a trailing separator means the table case's rows "a\tb\t" and "c" come out as
  // "a\tb\t\nc".
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) blocks << b.text();
  return blocks.join('\n');
}

// ---------------------------------------------------------------- round trip

struct RoundTripCase {
  // The name becomes the test's suffix, so it must be a valid identifier.
  const char* name;
  // Fills the empty document through a cursor placed at its start.
  std::function<void(QTextCursor&)> build;
  // Passed to the writer and expected back unchanged from the reader.
  PageLayout page;
};

class RtfRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// Each document is written, read into a fresh document, and compared page, text, paragraphs and
// runs. It is then written again and must give the same bytes.
TEST_P(RtfRoundTripTest, ReadsBackWhatWasWritten) {
  QTextDocument doc;
  QTextCursor c(&doc);
  GetParam().build(c);
  const QByteArray rtf = writeRtf(doc, GetParam().page);

  QTextDocument back;
  const RtfReadResult r = readRtf(rtf, back);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_TRUE(r.hasPage);
  // Even the default PageLayout{} must come back, since the writer always emits page keywords for
  // hasPage to be true.
  EXPECT_EQ(r.page, GetParam().page);
  EXPECT_EQ(back.toPlainText(), doc.toPlainText());
  EXPECT_EQ(blocksOf(back), blocksOf(doc));
  // The RTF is printed on failure, so a mismatched run can be traced to its control words.
  EXPECT_EQ(runsOf(back), runsOf(doc)) << rtf.toStdString();
  // The writer's output is a fixed point: what it reads back it writes alike.
  EXPECT_EQ(writeRtf(back, r.page), rtf);
  // Plain ASCII: the code page can never be misread.
  for (char ch : rtf) ASSERT_GT(static_cast<unsigned char>(ch), 0) << rtf.toStdString();
  // ASSERT stops the loop at the first bad byte, so a failure prints the document once rather than
  // once per byte.
  for (char ch : rtf) ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << rtf.toStdString();
}

// Paper width is left at PageLayout's default, which the header test expects as \paperw12240. The
// other values all differ, so two fields swapped in the writer or reader would not go unnoticed.
PageLayout legal() {
  PageLayout p;
  p.paperHeight = 20160;
  p.marginLeft = 1080;
  p.marginRight = 900;
  p.marginTop = 720;
  p.marginBottom = 1800;
  return p;
}

// The last argument names each instance after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Documents, RtfRoundTripTest,
    ::testing::Values(
        RoundTripCase{"Empty", [](QTextCursor&) {}, PageLayout{}},
        RoundTripCase{
            "FontsSizesStyles",
            [](QTextCursor& c) {
              // The run that follows changes family, size and weight at once, so each must be
              // written and read independently.
              c.insertText("Dear ", charFormat("Liberation Serif", 12));
              c.insertText("Mr Smith", charFormat("Liberation Sans", 14, true));
              // At 10.5 points, a size that the half-point \fs unit of RTF must carry without
              // rounding.
              c.insertText(", in italics", charFormat("Liberation Serif", 10.5, false, true));
              // Bold, italic and underline together, in a third family.
              c.insertText(" underlined", charFormat("Liberation Mono", 9, true, true, true));
              QTextCharFormat s = charFormat("Liberation Serif", 12);
              // Set by hand because charFormat takes no strike flag.
              s.setFontStrikeOut(true);
              c.insertText(" struck", s);
            },
            legal()},
        RoundTripCase{"Colours",
                      [](QTextCursor& c) {
                        QTextCharFormat red = charFormat("Liberation Sans", 12);
                        // The red format appears twice with another format between, so the
                        // read-back runs must be three, with the first and last equal.
                        red.setForeground(QColor(200, 10, 20));
                        c.insertText("red ", red);
                        QTextCharFormat marked = charFormat("Liberation Sans", 12);
                        marked.setForeground(QColor(0, 0, 255));
                        marked.setBackground(QColor(255, 255, 0));
                        c.insertText("blue on yellow ", marked);
                        c.insertText("red again", red);
                      },
                      PageLayout{}},
        RoundTripCase{"ParagraphsAndBreaks",
                      [](QTextCursor& c) {
                        QTextBlockFormat centred;
                        centred.setAlignment(Qt::AlignHCenter);
                        // The first block already exists, so its format is set here. insertBlock
                        // only formats the blocks it creates.
                        c.setBlockFormat(centred);
                        c.insertText("Heading", charFormat("Liberation Sans", 16, true));
                        QTextBlockFormat indented;
                        indented.setLeftMargin(36);
                        indented.setRightMargin(18);
                        // A negative first-line indent, i.e. a hanging indent, must survive as a
                        // negative number.
                        indented.setTextIndent(-18);
                        indented.setTopMargin(6);
                        indented.setBottomMargin(12);
                        indented.setAlignment(Qt::AlignJustify);
                        c.insertBlock(indented, charFormat("Liberation Serif", 12));
                        c.insertText("Body text\twith a tab", charFormat("Liberation Serif", 12));
                        // A line separator stays inside the paragraph, so the block count must not
                        // change.
                        c.insertText(QString(QChar::LineSeparator) + "and a new line",
                                     charFormat("Liberation Serif", 12));
                        QTextBlockFormat right;
                        right.setAlignment(Qt::AlignRight);
                        // This paragraph is left empty. It has no fragments, so only its alignment
                        // is compared.
                        c.insertBlock(right, charFormat("Liberation Serif", 20));
                        QTextBlockFormat broken;
                        broken.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                        // The next paragraph must be read back with the page break before it.
                        c.insertBlock(broken, charFormat("Liberation Serif", 12));
                        c.insertText("Second page", charFormat("Liberation Serif", 12));
                      },
                      legal()},
        RoundTripCase{"CharactersOutsideTheCodePage",
                      [](QTextCursor& c) {
                        // Mixes text inside Windows-1252 with text outside it, including a
                        // character beyond the Basic Multilingual Plane that UTF-16 holds as two
                        // units. It also has RTF's special characters and a no-break space. The
                        // font name itself holds an accent, a semicolon and braces, which would
                        // otherwise end a font-table entry or open a group.
                        c.insertText(QString::fromUtf8("café “quoted” – € Łódź Ωμέγα 日本 😀 "
                                                       "{braces} back\\slash; a\u00a0b"),
                                     charFormat(QString::fromUtf8("Dé;jà {Font}"), 12));
                      },
                      PageLayout{}}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// Checks exact byte sequences of the header, tables and text escapes, beyond what a round trip can
// show.
TEST(RtfWriterTest, HeaderTablesAndEscapesAreWhatOtherReadersExpect) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat serif = charFormat("Times New Roman", 11);
  // The serif hint is what makes the font table carry \froman, as checked below.
  serif.setFontStyleHint(QFont::Serif);
  serif.setForeground(QColor(255, 0, 0));
  c.insertText(QString::fromUtf8("é€Ж"), serif);
  QTextBlockFormat broken;
  broken.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  c.insertBlock(broken);
  const QByteArray rtf = writeRtf(doc, legal());
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\froman\\fcharset0 Times New Roman;")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("{\\colortbl;\\red255\\green0\\blue0;}")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\paperw12240\\paperh20160\\margl1080\\margr900\\margt720\\margb1800"));
  // 11 points is 22 in RTF's half-point \fs unit.
  EXPECT_TRUE(rtf.contains("\\fs22")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\'e9\\'80\\u1046?")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\pard\\pagebb")) << rtf.toStdString();
  // The document must end with its closing brace and a newline, with nothing after them.
  EXPECT_TRUE(rtf.endsWith("}\n"));
}

// ---------------------------------------------------------------- reading text

struct TextCase {
  // Both strings are read as bytes. text is compared after decoding as UTF-8.
  const char* name;
  const char* rtf;
  const char* text;  // UTF-8
};

class RtfTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfTextTest, ReadsTheText) {
  // Compares the joined block texts, so line separators and no-break spaces are checked as
  // themselves.
  EXPECT_EQ(plainText(GetParam().rtf), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RtfTextTest,
    ::testing::Values(
        TextCase{"HexThroughWindows1252", R"({\rtf1\ansi caf\'e9 \'80 \'93q\'94})", "café € “q”"},
        TextCase{"HexThroughTheFilesCodePage", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})", "При"},
        TextCase{"HexThroughTheFontsCharset",
                 R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset238 Arial CE;}}\f1 \'b3\f0 \'b3})",
                 "ł³"},
        TextCase{"UnicodeSkipsOneFallback", R"({\rtf1 \u8364?\u-10179?\u-8704?x})", "€😀x"},
        TextCase{"UnicodeSkipCountsFromUc", R"({\rtf1 \uc2\u8364\'80\'80x{\uc0\u937 y}\u937?z})",
                 "€xΩyΩ"},
        TextCase{"UnicodeSkipStopsAtTheGroupEnd", R"({\rtf1\uc3{\u937}abc})", "Ωabc"},
        TextCase{"EscapedSymbols", R"({\rtf1 a\{b\}c\\d\~e\-f\_g})",
                 "a{b}c\\d\u00a0e\u00adf\u2011g"},
        TextCase{"NamedCharacters",
                 R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})", "—–•‘’“”"},
        TextCase{"LinesTabsParagraphs", "{\\rtf1 a\\line b\\tab c\\par d\\\ne}",
                 "a\u2028b\tc\nd\ne"},
        TextCase{"UnknownDestinationsSkipped",
                 R"({\rtf1 {\*\shpinst{\sp x}}A{\*\whatever {nested} text}B{\info{\title T}}C})",
                 "ABC"},
        TextCase{"TablesOfTheHeaderSkipped",
                 R"({\rtf1{\stylesheet{\s0 Normal;}}{\header H}{\footer F}{\footnote N}Body})",
                 "Body"},
        TextCase{"PicturesSkippedWithBinaryData", "{\\rtf1 A{\\pict\\bin4 }}{}B}C", "AC"},
        TextCase{"FieldsGiveTheirResult",
                 R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt here}} now})",
                 "see here now"},
        TextCase{"FieldInstructionWithoutStar", R"({\rtf1 {\field{\fldinst PAGE}{\fldrslt 1}}})",
                 "1"},
        TextCase{"UnicodeHalfOfUpr", R"({\rtf1 {\upr{ansi}{\*\ud{uni\u937?}}}!})", "uniΩ!"},
        TextCase{"HiddenTextDropped", R"({\rtf1 a{\v hidden}b\v c\v0 d})", "abd"},
        TextCase{"UnknownWordsIgnored", R"({\rtf1 \foo a\bar12 b\baz-3 c})", "abc"},
        TextCase{"TableCellsBecomeTabs", R"({\rtf1 \trowd\cellx100 a\cell b\cell\row c})",
                 "a\tb\t\nc"},
        TextCase{"TextAfterTheDocumentIgnored", R"({\rtf1 a}b{c})", "a"},
        TextCase{"UnterminatedGroupsKeepWhatWasRead", R"({\rtf1 a{\b b{\i c)", "abc"},
        TextCase{"BinaryPastTheEnd", R"({\rtf1 a{\pict\bin99999999 xy)", "a"},
        TextCase{"BrokenHexEscape", R"({\rtf1 a\'zzb\'4)", "azzb4"},
        TextCase{"HugeNumbers",
                 R"({\rtf1\fs99999999999999999999\li-99999999999999\u99999999999?a\par})", "a"},
        TextCase{"ControlCharactersAreNotText", R"({\rtf1 a\u0?\u13?\u8233?\u65532?b})", "ab"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- reading formats

TEST(RtfReaderTest, CharacterFormatsWithGroupsSavingAndRestoring) {
  // \deff1 makes Arial the default font, so unformatted text and the text after \plain come out as
  // Arial. With no \fs, the size is 12 points.
  QTextDocument doc;
  const RtfReadResult r =
      read(R"({\rtf1\ansi\deff1{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fswiss Arial;})"
           R"({\f2\fmodern{\*\panose 02070309020205020404}Courier New{\*\falt Courier};}})"
           R"({\colortbl;\red255\green0\blue0;\red0\green128\blue0;\red255\green255\blue0;})"
           R"(Plain {\f0\fs28\b Bold {\i Both}} {\ul U\ulnone N} {\strike S}\cf1 Red\cf0 )"
           R"({\f2\fs18\highlight3 Mark}{\cb2 Bg}{\chcbpat1 Sh}\plain\fs20 Reset})",
           doc);
  ASSERT_TRUE(r.ok);
  // No paper or margin keywords appear, so no page is reported.
  EXPECT_FALSE(r.hasPage);
  // Colour-table entry 0 is empty, so \cf1 is red, \highlight3 yellow and \cb2 green. \chcbpat
  // sets the background too. Sizes are half of \fs, so 28 gives 14, 18 gives 9 and 20 gives 10.
  const std::vector<RunLook> expected = {
      {"Plain ", "Arial", 12},
      {"Bold ", "Times New Roman", 14, true},
      {"Both", "Times New Roman", 14, true, true},
      {" ", "Arial", 12},
      {"U", "Arial", 12, false, false, true},
      {"N ", "Arial", 12},
      {"S", "Arial", 12, false, false, false, true},
      {"Red", "Arial", 12, false, false, false, false, "#ff0000"},
      {"Mark", "Courier New", 9, false, false, false, false, "", "#ffff00"},
      {"Bg", "Arial", 12, false, false, false, false, "", "#008000"},
      {"Sh", "Arial", 12, false, false, false, false, "", "#ff0000"},
      {"Reset", "Arial", 10},
  };
  EXPECT_EQ(runsOf(doc.begin()), expected);
  // The font table's families help when a font is not installed.
  EXPECT_EQ(doc.begin().begin().fragment().charFormat().fontStyleHint(), QFont::SansSerif);
}

// Indents and spacing are in twips and are expected in points: \li1440 gives 72, \ri720 36,
// \fi-360 -18, \sb240 12 and \sa120 6. B keeps no centring from A because \qr replaces it. \page,
// \pagebb and \sect each set the break on the paragraph that follows. The group around H restores
// left alignment for I.
TEST(RtfReaderTest, ParagraphFormatsInPointsAndPageBreaks) {
  QTextDocument doc;
  ASSERT_TRUE(read(R"({\rtf1 \pard\qc A\par \qr\li1440\ri720\fi-360\sb240\sa120 B\par)"
                   R"(\pard C\page D\par\page\pard\qj E\par \pard\pagebb F\par\pard)"
                   R"(\sect G\par{\pard\qc H\par}I})",
                   doc)
                  .ok);
  EXPECT_EQ(doc.toPlainText(), "A\nB\nC\nD\nE\nF\nG\nH\nI");
  const std::vector<BlockLook> expected = {
      {Qt::AlignHCenter, 0, 0, 0, 0, 0, false}, {Qt::AlignRight, 72, 36, -18, 12, 6, false},
      {Qt::AlignLeft, 0, 0, 0, 0, 0, false},    {Qt::AlignLeft, 0, 0, 0, 0, 0, true},
      {Qt::AlignJustify, 0, 0, 0, 0, 0, true},  {Qt::AlignLeft, 0, 0, 0, 0, 0, true},
      {Qt::AlignLeft, 0, 0, 0, 0, 0, true},     {Qt::AlignHCenter, 0, 0, 0, 0, 0, false},
      {Qt::AlignLeft, 0, 0, 0, 0, 0, false},
  };
  EXPECT_EQ(blocksOf(doc), expected);
}

// The last paragraph has no text. Its size must still come from \fs16 (8 points), not from the 20
// points of "Big".
TEST(RtfReaderTest, EmptyParagraphsKeepTheSizeOfTheirMark) {
  QTextDocument doc;
  ASSERT_TRUE(read(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs40 Big\par\fs16\par})", doc).ok);
  ASSERT_EQ(doc.blockCount(), 2);
  EXPECT_EQ(doc.lastBlock().charFormat().fontPointSize(), 8);
}

struct PageCase {
  const char* name;
  const char* rtf;
  bool hasPage;
  PageLayout page;
};

class RtfPageTest : public ::testing::TestWithParam<PageCase> {};

// The page is compared only when one was reported, so the "None" case need not fill its layout.
TEST_P(RtfPageTest, ReadsThePage) {
  QTextDocument doc;
  const RtfReadResult r = read(GetParam().rtf, doc);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.hasPage, GetParam().hasPage);
  if (r.hasPage) EXPECT_EQ(r.page, GetParam().page);
}

// In FirstSectionWins, the first \sectd's values replace the document's width, height and left
// margin, while the right, top and bottom margins keep the document's 1134. The second section's
// \pgwsxn5000 is ignored. In DamagedPageMended, the out-of-range values come back as the listed
// ones, e.g. width -5 as 1440 and top margin -10 as 0.
INSTANTIATE_TEST_SUITE_P(
    Files, RtfPageTest,
    ::testing::Values(
        PageCase{"None", R"({\rtf1 text})", false, {}},
        PageCase{"Document",
                 R"({\rtf1\paperw12240\paperh20160\margl1000\margr1100\margt1200\margb1300 x})",
                 true,
                 {12240, 20160, 1000, 1100, 1200, 1300}},
        PageCase{"FirstSectionWins",
                 R"({\rtf1\paperw11906\paperh16838\margl1134\margr1134\margt1134\margb1134)"
                 R"(\sectd\pgwsxn12240\pghsxn20160\marglsxn1440 x\sect\sectd\pgwsxn5000 y})",
                 true,
                 {12240, 20160, 1440, 1134, 1134, 1134}},
        PageCase{"MissingValuesTakeRtfDefaults",
                 R"({\rtf1\paperh20160 x})",
                 true,
                 {12240, 20160, 1800, 1800, 1440, 1440}},
        PageCase{"DamagedPageMended",
                 R"({\rtf1\paperw-5\paperh99999999\margl12000\margr12000\margt-10\margb0 x})",
                 true,
                 {1440, 63360, 360, 360, 0, 0}}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- refusals

TEST(RtfReaderTest, WhatIsNotRtfLeavesTheDocumentAsItWas) {
  // Each level opens a group and adds text, going ten levels past kRtfMaxGroupDepth.
  QByteArray tooDeep = "{\\rtf1 ";
  for (int i = 0; i < kRtfMaxGroupDepth + 10; ++i) tooDeep += "{x";
  // The same depth inside a skipped \* destination, so nesting is counted even while text is being
  // skipped.
  QByteArray tooDeepSkipped = "{\\rtf1 {\\*\\foo ";
  for (int i = 0; i < kRtfMaxGroupDepth + 10; ++i) tooDeepSkipped += '{';
  const struct {
    QByteArray bytes;
    const char* error;
  } cases[] = {
      {"", "The file is not an RTF document."},
      {"Dear Sir", "The file is not an RTF document."},
      {"{\\rtx1 a}", "The file is not an RTF document."},
      {tooDeep, "The RTF document nests its groups too deeply to be read."},
      {tooDeepSkipped, "The RTF document nests its groups too deeply to be read."},
  };
  // Each case starts from a document holding bold "Kept", so any change made by a failed read
  // would show.
  for (const auto& c : cases) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText("Kept", charFormat("Liberation Serif", 12, true));
    const RtfReadResult r = readRtf(c.bytes, doc);
    EXPECT_FALSE(r.ok) << c.bytes.left(40).toStdString();
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(doc.toPlainText(), "Kept");
    // A refused load must not clear the undo stack, unlike a successful load, which the next test
    // shows leaving no undo.
    EXPECT_TRUE(doc.isUndoAvailable());

    // The cursor sits after "Kept". A refused insert must leave the text as it was too.
    const RtfReadResult inserted = insertRtf(c.bytes, cursor);
    EXPECT_FALSE(inserted.ok);
    EXPECT_EQ(doc.toPlainText(), "Kept");
  }
}

TEST(RtfReaderTest, LoadingReplacesTheDocumentUnmodifiedWithoutUndo) {
  QTextDocument doc;
  QTextCursor(&doc).insertText("Old text");
  // Leading spaces before the opening brace are accepted, and the existing text is replaced. The
  // final \par leaves no empty last paragraph.
  ASSERT_TRUE(readRtf("  {\\rtf1 New\\par}", doc).ok);
  EXPECT_EQ(doc.toPlainText(), "New");
  EXPECT_FALSE(doc.isModified());
  EXPECT_FALSE(doc.isUndoAvailable());
}

// Selects "thanks" (positions 10 to 16), so the insert replaces it. The first inserted paragraph
// joins "Dear Sir, " and keeps that block's centring. "world" takes its own right alignment. The
// empty rest after the selection becomes a third, centred block, hence the trailing newline.
TEST(RtfReaderTest, InsertingJoinsTheTextAtTheCursorAsOneUndoStep) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  c.setBlockFormat(centred);
  c.insertText("Dear Sir, thanks");
  c.setPosition(10);
  c.setPosition(16, QTextCursor::KeepAnchor);  // "thanks" is replaced
  const RtfReadResult r =
      insertRtf(R"({\rtf1\paperw20000{\fonttbl{\f0 Arial;}}\f0\b hello\par\pard\qr world\par})", c);
  ASSERT_TRUE(r.ok);
  // The page is reported from \paperw20000 even when inserting.
  EXPECT_TRUE(r.hasPage);
  EXPECT_EQ(r.page.paperWidth, 20000);
  EXPECT_EQ(doc.toPlainText(), "Dear Sir, hello\nworld\n");
  const std::vector<BlockLook> blocks = {{Qt::AlignHCenter, 0, 0, 0, 0, 0, false},
                                         {Qt::AlignRight, 0, 0, 0, 0, 0, false},
                                         {Qt::AlignHCenter, 0, 0, 0, 0, 0, false}};
  EXPECT_EQ(blocksOf(doc), blocks);
  // Run 0 is the unformatted "Dear Sir, ", so run 1 is the inserted bold Arial text.
  EXPECT_EQ(runsOf(doc.begin())[1], (RunLook{"hello", "Arial", 12, true}));
  // One undo removes the whole insertion and brings back the replaced "thanks".
  doc.undo();
  EXPECT_EQ(doc.toPlainText(), "Dear Sir, thanks");
}

}  // namespace
}  // namespace platform
