/* scan_floor: the least a full scan of an address DBF can cost.
 *
 *   scan_floor [--codes] [--read | --fresh] [--repeat N] FILE.dbf
 *
 * Counts the records whose ISDEL byte is not 'T'; with --codes, those whose
 * CODES field holds a 'C' or 'c' and whose ISDEL is not 'T'. Header length,
 * record length and record count come from the header, the field offsets
 * from the field descriptors.
 *
 * The file is mapped once (read-only, sequential advice) and every run walks
 * the mapping, which is what the table engine does too. With --read each run
 * reads the file instead, with read() calls of about 4 MiB into one buffer
 * (a copy per byte, but no page-table work). With --fresh each run maps the
 * file, scans and unmaps it again: the cost of a first scan, page faults of
 * the new mapping included.
 *
 * The scan runs N times (default 1); the output gives the count, the
 * elapsed milliseconds of the fastest and of the median run, and the same
 * for the CPU time of the process:
 *
 *   count 94954
 *   ms 0.281 median 0.290 runs 7
 *   cpu_ms 0.280 median 0.288
 */
#define _POSIX_C_SOURCE 200809L
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#define CHUNK_TARGET (4u << 20) /* bytes per read(), rounded to whole records */

struct table {
  int fd;
  uint32_t count;
  uint32_t header_length;
  uint32_t record_length;
  int isdel; /* byte offsets in the record, -1 when missing */
  int codes;
  int codes_length;
};

static void fail(const char* what, const char* path) {
  fprintf(stderr, "scan_floor: %s %s: %s\n", what, path, errno ? strerror(errno) : "bad file");
  exit(1);
}

/* Reads exactly n bytes at the current position unless the file ends first. */
static size_t read_full(int fd, unsigned char* buf, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t r = read(fd, buf + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return (size_t)-1;
    }
    if (r == 0) break;
    done += (size_t)r;
  }
  return done;
}

static void open_table(const char* path, struct table* t) {
  unsigned char head[32];
  t->fd = open(path, O_RDONLY);
  if (t->fd < 0) fail("cannot open", path);
  errno = 0;
  if (read_full(t->fd, head, 32) != 32) fail("cannot read the header of", path);
  t->count = (uint32_t)head[4] | (uint32_t)head[5] << 8 | (uint32_t)head[6] << 16 |
             (uint32_t)head[7] << 24;
  t->header_length = (uint32_t)head[8] | (uint32_t)head[9] << 8;
  t->record_length = (uint32_t)head[10] | (uint32_t)head[11] << 8;
  t->isdel = t->codes = -1;
  t->codes_length = 0;
  if (t->header_length < 33 || t->record_length < 1) fail("implausible header in", path);

  /* Field descriptors: 32 bytes each from offset 32 up to the 0x0D mark. */
  uint32_t offset = 1;
  for (uint32_t pos = 32; pos + 32 <= t->header_length; pos += 32) {
    unsigned char d[32];
    errno = 0;
    if (read_full(t->fd, d, 1) != 1) fail("cannot read the fields of", path);
    if (d[0] == 0x0D) break;
    if (read_full(t->fd, d + 1, 31) != 31) fail("cannot read the fields of", path);
    char name[12];
    memcpy(name, d, 11);
    name[11] = 0;
    if (strcmp(name, "ISDEL") == 0) t->isdel = (int)offset;
    if (strcmp(name, "CODES") == 0) {
      t->codes = (int)offset;
      t->codes_length = d[16];
    }
    offset += d[16];
  }
  if (t->isdel < 0) fail("no ISDEL field in", path);
  if (offset != t->record_length) fail("field widths do not add up to the record length in", path);
}

static double clock_ms(clockid_t id) {
  struct timespec ts;
  clock_gettime(id, &ts);
  return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static uint32_t scan(const struct table* t, unsigned char* buf, size_t chunk_records, int codes) {
  const size_t len = t->record_length;
  const int isdel = t->isdel, cpos = t->codes, clen = t->codes_length;
  uint32_t left = t->count, n = 0;
  if (lseek(t->fd, (off_t)t->header_length, SEEK_SET) < 0) return UINT32_MAX;
  while (left > 0) {
    size_t want = left < chunk_records ? left : chunk_records;
    size_t got = read_full(t->fd, buf, want * len);
    if (got == (size_t)-1) return UINT32_MAX;
    size_t records = got / len;
    const unsigned char* p = buf;
    if (!codes) {
      for (size_t r = 0; r < records; ++r, p += len) n += p[isdel] != 'T';
    } else {
      for (size_t r = 0; r < records; ++r, p += len) {
        if (p[isdel] == 'T') continue;
        const unsigned char* c = p + cpos;
        for (int k = 0; k < clen; ++k) {
          if ((c[k] | 0x20) == 'c') {
            ++n;
            break;
          }
        }
      }
    }
    left -= (uint32_t)records;
    if (records < want) break; /* the file is shorter than its count says */
  }
  return n;
}

/* The same over a mapping of the whole file. */
static uint32_t scan_mapped(const struct table* t, const unsigned char* map, int codes) {
  const size_t len = t->record_length;
  const int isdel = t->isdel, cpos = t->codes, clen = t->codes_length;
  const unsigned char* p = map + t->header_length;
  uint32_t n = 0;
  if (!codes) {
    for (uint32_t r = 0; r < t->count; ++r, p += len) n += p[isdel] != 'T';
    return n;
  }
  for (uint32_t r = 0; r < t->count; ++r, p += len) {
    if (p[isdel] == 'T') continue;
    const unsigned char* c = p + cpos;
    for (int k = 0; k < clen; ++k) {
      if ((c[k] | 0x20) == 'c') {
        ++n;
        break;
      }
    }
  }
  return n;
}

static int compare_double(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
  int codes = 0, repeat = 1, use_read = 0, fresh = 0;
  const char* path = NULL;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--codes") == 0) {
      codes = 1;
    } else if (strcmp(argv[i], "--read") == 0) {
      use_read = 1;
    } else if (strcmp(argv[i], "--fresh") == 0) {
      fresh = 1;
    } else if (strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
      repeat = atoi(argv[++i]);
      if (repeat < 1) repeat = 1;
    } else if (!path && argv[i][0] != '-') {
      path = argv[i];
    } else {
      path = NULL;
      break;
    }
  }
  if (!path) {
    fprintf(stderr, "usage: scan_floor [--codes] [--read | --fresh] [--repeat N] FILE.dbf\n");
    return 2;
  }
  struct table t;
  open_table(path, &t);
  if (codes && t.codes < 0) fail("no CODES field in", path);

  size_t chunk_records = CHUNK_TARGET / t.record_length;
  if (chunk_records == 0) chunk_records = 1;
  unsigned char* buf = malloc(chunk_records * t.record_length);
  double* ms = malloc(sizeof(double) * (size_t)repeat);
  double* cpu = malloc(sizeof(double) * (size_t)repeat);
  if (!buf || !ms || !cpu) {
    fprintf(stderr, "scan_floor: out of memory\n");
    return 1;
  }
  const unsigned char* map = NULL;
  size_t map_length = 0;
  if (!use_read) {
    struct stat st;
    if (fstat(t.fd, &st) != 0) fail("cannot stat", path);
    map_length = (size_t)st.st_size;
    /* Trust only the records that are in the file. */
    uint64_t room =
        map_length > t.header_length ? (map_length - t.header_length) / t.record_length : 0;
    if (t.count > room) t.count = (uint32_t)room;
  }
  uint32_t n = 0;
  for (int r = 0; r < repeat; ++r) {
    double start = clock_ms(CLOCK_MONOTONIC), start_cpu = clock_ms(CLOCK_PROCESS_CPUTIME_ID);
    if (use_read) {
      n = scan(&t, buf, chunk_records, codes);
    } else if (map_length > 0) {
      if (!map) {
        void* m = mmap(NULL, map_length, PROT_READ, MAP_SHARED, t.fd, 0);
        if (m == MAP_FAILED) fail("cannot map", path);
        posix_madvise(m, map_length, POSIX_MADV_SEQUENTIAL);
        map = m;
      }
      n = scan_mapped(&t, map, codes);
      if (fresh) {
        munmap((void*)map, map_length);
        map = NULL;
      }
    }
    ms[r] = clock_ms(CLOCK_MONOTONIC) - start;
    cpu[r] = clock_ms(CLOCK_PROCESS_CPUTIME_ID) - start_cpu;
    if (n == UINT32_MAX) fail("cannot read", path);
  }
  if (map) munmap((void*)map, map_length);
  qsort(ms, (size_t)repeat, sizeof(double), compare_double);
  qsort(cpu, (size_t)repeat, sizeof(double), compare_double);
  printf("count %u\nms %.3f median %.3f runs %d\ncpu_ms %.3f median %.3f\n", n, ms[0],
         ms[repeat / 2], repeat, cpu[0], cpu[repeat / 2]);
  free(cpu);
  free(ms);
  free(buf);
  close(t.fd);
  return 0;
}
