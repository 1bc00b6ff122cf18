#pragma once
// Layout constants of the side panel, in pixels of the control's own
// coordinates. Measuring, drawing and hit testing all read them from here.

namespace NavrailGeometry {
// Background where no custom colour is chosen, 0xRRGGBB.
constexpr unsigned defaultBackColor = 0xE5E5E5;
constexpr int scrollBarWidth = 16;
constexpr int arrowStep = 20;
// Content height = contentBaseHeight + sum over categories of (height + categoryGap).
constexpr int contentBaseHeight = 7;
constexpr int firstCategoryTop = 10;
constexpr int categoryGap = 8;
// A collapsed category, or an expanded one without nodes.
constexpr int collapsedHeight = 23;
// Category frames and hit boxes leave this much room left and right.
constexpr int frameInset = 10;
constexpr int titleX = 23;
constexpr int titleBaseline = 18;
// The header band, measured from the category's top.
constexpr int headerBandBottom = 22;
// Nodes are drawn from 22 below the category top but measured and hit-tested
// from 25.
constexpr int firstNodeDrawTop = 22;
constexpr int firstNodeTop = 25;
constexpr int nodeGap = 3;
constexpr int nodeIndent = 25;
} // namespace NavrailGeometry
