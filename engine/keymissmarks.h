#pragma once
// The marks a finished run leaves on the keyboard picture: every missed key
// tinted by how often it was missed, with a small legend. Painted over the
// picture in logical pixels, so a screen of twice the density gets them at
// its own resolution; the pointer passes through to the picture below.

#include "engine/keymisses.h"

#include <QPainterPath>
#include <QWidget>
#include <vector>

class KeyMissMarks : public QWidget {
    Q_OBJECT
public:
    // `keyboard`: the keyboard picture's place on the window; `legend`: where
    // the legend goes. The control covers both; everything is given and
    // painted in window coordinates.
    KeyMissMarks(QWidget* parent, const QString& name, const QRect& keyboard, const QRect& legend);

    struct Mark {
        int shape;        // the key's outline control, ShapeN
        QPainterPath key; // the key's outline, window coordinates
        KeyMisses::Tint tint;
    };
    // Shows the marks (hidden when there are none); clear() hides them.
    void setMarks(std::vector<Mark> marks);
    void clear();
    const std::vector<Mark>& marks() const { return marks_; }

    // The fill and the border of a tint.
    static QColor fillOf(KeyMisses::Tint tint);
    static QColor borderOf(KeyMisses::Tint tint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintLegend(QPainter& p) const;

    QRect legend_;
    std::vector<Mark> marks_;
};
