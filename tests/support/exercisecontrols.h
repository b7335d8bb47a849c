#pragma once
// The exercise screen's controls as the tests find them: by the designer
// names of its layout table.

#include "common/controls.h"
#include "engine/exerciselayout.h"
#include "support/controlof.h"

#include <array>

// The six lines of a text drill, top to bottom.
inline std::array<TextLabel*, 6> textLinesOf(const QObject& window)
{
    std::array<TextLabel*, 6> lines{};
    for (int i = 0; i < 6; ++i)
        lines[static_cast<std::size_t>(i)] =
            controlOf<TextLabel>(window, QStringLiteral("Label%1").arg(ExerciseLayout::kFirstTextLineLabel + i));
    return lines;
}
