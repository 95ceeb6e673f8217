#pragma once

#include <string>
#include <vector>

namespace xbasetool {

// Exit codes a script can rely on.
enum Exit {
  kExitOk = 0,
  kExitUsage = 1,      // wrong arguments
  kExitNotFound = 2,   // file missing
  kExitBadFile = 3,    // damaged or unsupported file
  kExitInUse = 4,      // locked by another program
  kExitIo = 5,         // read/write failure, disk full
  kExitBadInput = 6,   // bad expression, field list, CSV or text for the code page
  kExitCheckFailed = 7,
};

using Args = std::vector<std::string>;

int cmdInfo(const Args& args);
int cmdDump(const Args& args);
int cmdCount(const Args& args);
int cmdCreate(const Args& args);
int cmdAppend(const Args& args);
int cmdDelete(const Args& args);
int cmdPack(const Args& args);
int cmdZap(const Args& args);
int cmdIndex(const Args& args);
int cmdReindex(const Args& args);
int cmdCheck(const Args& args);
int cmdSeek(const Args& args);

}  // namespace xbasetool
