// PageLayout: a letter's page size and margins, in twips (1440 to the inch),
// as RTF stores them, so that a letter's layout travels inside its RTF.
#pragma once

namespace platform {

struct PageLayout {
  int paperWidth = 12240, paperHeight = 15840;
  int marginLeft = 1440, marginRight = 1440, marginTop = 1440, marginBottom = 1440;
  bool operator==(const PageLayout&) const = default;
};

}  // namespace platform
