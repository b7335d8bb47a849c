// What the exercise screen shows about the keyboard itself: the notice of a
// layout without the Polish letters the exercise needs, and the keys the last
// finished run missed.

#include "engine/exercisewindow.h"

#include "common/controls.h"
#include "engine/keyboardgeometry.h"
#include "engine/keymisses.h"
#include "engine/keymissmarks.h"
#include "engine/polishletters.h"

#include <QPainterPath>

void ExerciseWindow::setMissingLetters(const QString& missing)
{
    missingLetters_ = missing;
    updateLayoutNotice();
}

void ExerciseWindow::updateLayoutNotice()
{
    // The letters both needed and missing: an exercise with ą, ć and ę on a layout without ę and ł
    // gives ę alone.
    const QString needed = PolishLetters::usedIn(exerciseLetters_, missingLetters_);
    if (!needed.isEmpty())
        layoutNotice_->setText(PolishLetters::exerciseNotice(needed));
    setShown(layoutNotice_, !needed.isEmpty() && !run_.running());
}

QPainterPath ExerciseWindow::keyShape(int shapeNumber) const
{
    QPainterPath path;
    // Enter over two rows has no single shape to copy, so its outline is put together from two
    // rectangles.
    if (shapeNumber == KeyboardGeometry::kEnter
        && outline(KeyboardGeometry::kBackslash)->width() != KeyboardGeometry::kWideBackslashWidth) {
        path.addRect(KeyboardGeometry::kEnterUpperPart);
        path.addRect(KeyboardGeometry::kEnterLowerPart);
        // Merges the rectangles into one L, without the edges where they meet.
        return path.simplified();
    }
    if (const Shape* shape = outline(shapeNumber))
        path.addRoundedRect(shape->geometry(), 6, 6);
    // Stays empty for a number without a shape.
    return path;
}

void ExerciseWindow::markMissedKeys()
{
    // With the preview off the list stays empty, and setMarks is still called with it, so no marks
    // from this run are handed over.
    std::vector<KeyMissMarks::Mark> marks;
    if (keyboardPreviewOn_)
        for (const KeyMisses::MarkedKey& key : KeyMisses::marks(run_.state().MissedKeys))
            marks.push_back({key.shape, keyShape(key.shape), key.tint});
    missMarks_->setMarks(std::move(marks));
}
