#pragma once
// The slide of a lesson's panel picture: every tick moves it 10 px up, from its
// top edge at the panel's top until its bottom edge meets the panel's bottom,
// and never further up than 150 px.

namespace PanelAnimation {

constexpr int kStep = 10;
constexpr int kHighestTop = -150;

enum class Action {
    Hold, // already 150 px up: nothing moves any more
    Stop, // the bottom edges meet: the timer is switched off
    Move  // moved up by one step: the panel is redrawn
};

struct Tick {
    Action action;
    int top; // where the picture's top edge is after the tick
};

constexpr Tick tick(int top, int panelHeight, int pictureHeight)
{
    if (top <= kHighestTop)
        return {Action::Hold, top};
    if (top == panelHeight - pictureHeight)
        return {Action::Stop, top};
    return {Action::Move, top - kStep};
}

} // namespace PanelAnimation
