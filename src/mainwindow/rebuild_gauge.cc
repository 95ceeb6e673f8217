/*
 * Turns engine progress reports into gauge positions; each start call resets the state for its
 * phase.
 */
#include "mainwindow/rebuild_gauge.h"

#include <algorithm>
#include <cmath>

namespace mainwindow {

void RebuildGauge::startPacking() {
  building_ = false;
  previous_ = 0;
  total_ = 0;
  position_ = 0;
}

void RebuildGauge::startBuilding() {
  building_ = true;
  previous_ = 0;
  total_ = 0;
  position_ = 0;
}

int RebuildGauge::report(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (!building_) {
    position_ = percent;
    return position_;
  }
  if (percent > previous_) total_ += percent - previous_;
  previous_ = percent;
  // For example, two tags reporting 0, 50, 100 and then 10, 100 add 100 + 90. The total of 190
  // shows as lround(190 / 2100 * 100) = 9.
  const long shown = std::lround(double(total_) / kBuildScale * 100.0);
  position_ = int(std::min(shown, 100L));
  return position_;
}

}  // namespace mainwindow
