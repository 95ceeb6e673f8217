// xbase: inspect and script DBF tables from the command line.
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"

namespace {

// Help text printed for --help or -h, with no arguments, and after an unknown command; the exit
// statuses it lists match the values of the Exit enum in commands.h, so any change to one needs
// the other.
const char kUsage[] =
    "usage: xbase COMMAND FILE [options]\n"
    "\n"
    "  info FILE                          version, code page, records, fields, memo file,\n"
    "                                     index tags\n"
    "  dump FILE [--where EXPR] [--deleted] [--order TAG] [--recno] [--format csv|tsv]\n"
    "                                     records as UTF-8 text, a header row first;\n"
    "                                     --order walks them in a tag's order, --recno\n"
    "                                     adds a _RECNO column\n"
    "  count FILE [--where EXPR] [--deleted] [--order TAG]\n"
    "                                     number of records (deleted ones left out\n"
    "                                     unless --deleted; with --order only those\n"
    "                                     the tag holds)\n"
    "  create FILE \"NAME C 30, FLAG L 1, NOTES M 10, AMOUNT N 10 2, BORN D 8\"\n"
    "  append FILE --csv IN.csv [--encoding cp1252|utf-8]\n"
    "                                     values in field order, no header row\n"
    "  delete FILE --where EXPR           mark the records where EXPR is true deleted\n"
    "  pack FILE                          drop deleted records, compact the memo file\n"
    "  zap FILE                           drop every record\n"
    "\n"
    "  index FILE TAG \"EXPR\"              create or replace a tag of the structural\n"
    "                                     index (made when missing); prints its order\n"
    "  reindex FILE                       rebuild every tag from its own expression\n"
    "  check FILE                         compare every tag with the records: \"ok: N tags\"\n"
    "                                     or one line per problem and exit status 7;\n"
    "                                     \"note:\" lines name tags it cannot recompute\n"
    "  seek FILE TAG KEY [--soft] [--exact] [--deleted]\n"
    "                                     prints \"found RECNO\", \"not found\" or, with\n"
    "                                     --soft, \"not found, next RECNO\"; exit status 0\n"
    "                                     either way. KEY is text matched against the\n"
    "                                     start of the key (the whole key with --exact),\n"
    "                                     a number, YYYYMMDD or T/F for other key types\n"
    "\n"
    "Exit status: 0 done, 1 usage, 2 file not found, 3 damaged or unsupported file,\n"
    "4 file in use, 5 read or write failure, 6 bad input (expression, CSV, text,\n"
    "unknown tag), 7 check found problems.\n";

}  // namespace

// Dispatches on the first argument alone and returns the chosen command's exit status unchanged as
// the process status.
int main(int argc, char** argv) {
  // With no command the usage is an error: it goes to stderr with status 1. An explicit --help or
  // -h goes to stdout with status 0. Only argv[1] is tested, so "xbase dump --help" reaches
  // cmdDump with "--help" among its arguments.
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? xbasetool::kExitUsage : xbasetool::kExitOk;
  }
  std::string cmd = argv[1];
  // The program name and command name are dropped, so a call that follows the usage puts FILE at
  // args[0]; each command parses and checks the rest itself.
  xbasetool::Args args(argv + 2, argv + argc);
  // Names are compared exactly and case-sensitively, so "Info" or "DUMP" fall through to the
  // unknown-command branch; the tests are exclusive, so their order does not matter.
  if (cmd == "info") return xbasetool::cmdInfo(args);
  if (cmd == "dump") return xbasetool::cmdDump(args);
  if (cmd == "count") return xbasetool::cmdCount(args);
  if (cmd == "create") return xbasetool::cmdCreate(args);
  if (cmd == "append") return xbasetool::cmdAppend(args);
  if (cmd == "delete") return xbasetool::cmdDelete(args);
  if (cmd == "pack") return xbasetool::cmdPack(args);
  if (cmd == "zap") return xbasetool::cmdZap(args);
  if (cmd == "index") return xbasetool::cmdIndex(args);
  if (cmd == "reindex") return xbasetool::cmdReindex(args);
  if (cmd == "check") return xbasetool::cmdCheck(args);
  if (cmd == "seek") return xbasetool::cmdSeek(args);
  // An unrecognised command prints its name in quotes followed by the full usage to stderr and
  // exits with the usage status, 1.
  std::fprintf(stderr, "xbase: unknown command \"%s\"\n\n%s", cmd.c_str(), kUsage);
  return xbasetool::kExitUsage;
}
