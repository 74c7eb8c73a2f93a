// The fit of the money label a hand table shows over a seat after a result: a wide amount is
// drawn no wider than the label's room and kept on the screen at its sides.
#pragma once

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace money_label {

// The widest a money label is drawn, in design units.
constexpr float kMaxWidth = 150;
// How far a fitted label may stand past the screen's edge.
constexpr float kEdgeOverhang = 20;

// A label wider than kMaxWidth at scale 1 takes the scale kMaxWidth / width; then, when its right
// edge passes the screen's right edge, its centre moves to leave it kEdgeOverhang past that edge,
// and when its right edge lies left of 0, its centre moves to leave its left edge kEdgeOverhang
// left of 0. A label of kMaxWidth or less is left as it is. The label is placed by its centre.
void fitToScreen(engine::Node& label, float screenWidth);

// A dark plate behind a money or score label, sized to its text (made once, resized for each
// text): the score fonts stay legible over a card, a seat's picture or the felt.
void backWithPlate(engine::Label& label);

}  // namespace money_label
