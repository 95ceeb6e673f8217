// What the gauge of an address file rebuild shows for each progress report
// of the engine.
//
// Packing reports the percentage of the one pass over the file, shown as it
// comes. Building the tags reports 0..100 once per tag: each report adds its
// increase over the previous one to a running total, a report lower than the
// previous one starts the next tag and adds nothing, and the gauge shows the
// total against kBuildScale.
#pragma once

namespace mainwindow {

class RebuildGauge {
 public:
  // The total that shows as a full gauge. The 26 address tags report up to
  // 2600 in all, so the gauge fills before the last tags are built; the
  // position is held at 100 rather than run past the end of the bar.
  static constexpr int kBuildScale = 2100;

  // Starts the pack phase: reports show as they are.
  void startPacking();
  // Starts the tag phase: the running total begins at nothing.
  void startBuilding();

  // Takes one engine report and returns the position to show, 0..100.
  int report(int percent);
  int position() const { return position_; }
  bool building() const { return building_; }

 private:
  bool building_ = false;
  int previous_ = 0;
  int total_ = 0;
  int position_ = 0;
};

}  // namespace mainwindow
