/*
 * Asks CUPS for a queue's media-source choices and its default; without CUPS support compiled in,
 * or when the queue is empty or unknown, it returns an empty result.
 */
#include "platform/cups_bins.h"

#ifdef QP_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace platform {

QueueBins queueBins(const QString& queue) {
  QueueBins bins;
#ifdef QP_HAVE_CUPS
  if (queue.isEmpty()) return bins;
  const QByteArray name = queue.toUtf8();
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
  if (!dest) return bins;
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    if (ipp_attribute_t* supported =
            cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source")) {
      for (int i = 0; i < ippGetCount(supported); ++i) {
        if (const char* s = ippGetString(supported, i, nullptr)) bins.names << QString::fromUtf8(s);
      }
    }
    if (ipp_attribute_t* def = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media-source")) {
      if (const char* s = ippGetString(def, 0, nullptr)) bins.current = QString::fromUtf8(s);
    }
    // Each CUPS allocation is freed here on the success path: the info before the destination,
    // then the destination.
    cupsFreeDestInfo(info);
  }
  cupsFreeDests(1, dest);
#endif
  return bins;
}

}  // namespace platform
