// toolIcon: the pictures on the label design screen's tool buttons, drawn
// here rather than shipped as image files so that they follow the palette
// (dark themes) and stay sharp at any screen scale.
#pragma once

#include <QIcon>

#include "layout/design_surface.h"

namespace labels {

// The picture of the tool that puts the surface into state; a null icon for
// a state without a tool.
QIcon toolIcon(layout::TLPanelState state);

// The pictures of the grid, snap, stock-art and field-name toggles.
enum class ToggleIcon { Grid, Snap, Art, FieldNames };
QIcon toggleIcon(ToggleIcon which);

}  // namespace labels
