// A small random-mutation driver for the fuzz targets, so they run in every
// build without clang's libFuzzer. Usage: driver CORPUS_DIR SECONDS [SEED].
// It runs every seed file once, then mutates seeds (bit flips, byte values
// chosen to hit boundaries, inserts, deletes, splices) until time is up.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Runs every corpus file through the fuzz target once, then, until the time limit, keeps picking a
// seed at random, mutating a copy and running that. loadCorpus reads each regular file of the
// folder whole, and mutate applies one to eight random edits, some splicing in pieces of other
// seeds. One mt19937_64 makes every choice: it is seeded from the third argument or else from
// random_device, and that seed is printed at the end with the run count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::string> loadCorpus(const std::string& dir) {
  std::vector<std::string> seeds;
  std::error_code ec;
  // With an error code, a missing or unreadable folder ends the loop at once instead of throwing.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // An empty folder still gives one empty seed, so the picks by rng() % seeds.size() never divide
  // by zero.
  if (seeds.empty()) seeds.emplace_back();
  return seeds;
}

void mutate(std::string& s, const std::vector<std::string>& seeds, std::mt19937_64& rng) {
  static const uint8_t kInteresting[] = {0, 1, 0x7F, 0x80, 0xFF, 0x20, 0x0D, 0x1A, '*', '.', '(',
                                         ')', '"', 0x10, 0x40};
  int rounds = 1 + static_cast<int>(rng() % 8);
  for (int i = 0; i < rounds; ++i) {
    size_t n = s.size();
    switch (rng() % 7) {
      case 0:
        if (n) s[rng() % n] ^= static_cast<char>(1u << (rng() % 8));
        break;
      case 1:
        if (n) s[rng() % n] = static_cast<char>(kInteresting[rng() % sizeof kInteresting]);
        break;
      case 2:
        if (n) s[rng() % n] = static_cast<char>(rng());
        break;
      case 3:
        s.insert(s.begin() + static_cast<long>(n ? rng() % (n + 1) : 0),
                 static_cast<char>(kInteresting[rng() % sizeof kInteresting]));
        break;
      case 4:
        // Removes 1 to 16 bytes, and a count that runs past the end stops at the end.
        if (n) s.erase(rng() % n, 1 + rng() % std::min<size_t>(n, 16));
        break;
      case 5: {
        const std::string& o = seeds[rng() % seeds.size()];
        if (!o.empty()) {
          size_t from = rng() % o.size();
          // Takes 1 to 64 bytes and never reads past the seed's end: from 7 in a 10-byte seed
          // gives 1 to 3.
          size_t len = 1 + rng() % std::min<size_t>(o.size() - from, 64);
          s.insert(n ? rng() % (n + 1) : 0, o.substr(from, len));
        }
        break;
      }
      case 6:
        if (n >= 4) {  // a 16- or 32-bit little-endian boundary value
          // Keeps at + 3 below n, so the bytes written stay inside the string.
          size_t at = rng() % (n - 3);
          uint32_t v = (rng() % 2) ? 0xFFFFFFFFu : static_cast<uint32_t>(rng() % 70000);
          for (int k = 0; k < ((rng() % 2) ? 2 : 4); ++k) s[at + k] = static_cast<char>(v >> (8 * k));
        }
        break;
    }
  }
  // Caps inputs at 1 MiB (1048576 bytes), so repeated splices cannot grow them without bound.
  if (s.size() > (1u << 20)) s.resize(1u << 20);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR SECONDS [SEED]\n", argv[0]);
    return 2;
  }
  auto seeds = loadCorpus(argv[1]);
  // A time that is not a number, or is zero, gives no mutated runs, only the pass over the seeds.
  double seconds = std::atof(argv[2]);
  uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : std::random_device{}();
  std::mt19937_64 rng(seed);
  uint64_t runs = 0;
  for (const auto& s : seeds) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    ++runs;
  }
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::string input;
  while (std::chrono::steady_clock::now() < end) {
    for (int i = 0; i < 64; ++i) {
      input = seeds[rng() % seeds.size()];
      mutate(input, seeds, rng);
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
      ++runs;
    }
  }
  std::printf("%s: %llu runs in %.0f s (seed %llu), no crash\n", argv[0],
              static_cast<unsigned long long>(runs), seconds, static_cast<unsigned long long>(seed));
  return 0;
}
