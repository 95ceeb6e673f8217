// A print queue's paper sources ("bins") by name, asked of CUPS: Qt's public
// printing API knows only a fixed list of source kinds, not the names a
// queue offers.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

struct QueueBins {
  QStringList names;  // the queue's media-source choices
  QString current;    // its default, empty when it names none
};

// Empty when the queue is unknown, offers no choice, or CUPS is unreachable.
QueueBins queueBins(const QString& queue);

}  // namespace platform
