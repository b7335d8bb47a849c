/*
 * Shows texts in a QTableWidget whose own headers serve as the fixed parts: the vertical header is
 * grid column 0 and the horizontal header, when wanted, is grid row 0. The constructor gives every
 * header section and cell an item, and setCell and cell translate grid coordinates to those items,
 * so both rely on the table keeping its size. Qt has no item for the corner where the headers
 * meet; its text lives in corner_ and is drawn by eventFilter.
 */
#include "results/stringgrid.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>

namespace {
const QColor kFixedSilver(192, 192, 192);
const QColor kGridLine(128, 128, 128);
constexpr int kFontPixels = 12;
// Used by the style sheet and by the hand-drawn corner alike, so that the corner text lines up
// with the headers.
constexpr int kTextIndent = 3;

QString rgb(const QColor& c)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}
} // namespace

// The headers take the place of one column and, with headerRow, one row: 5 columns and 10 rows
// with a header make a table of 9 rows by 4 columns. The base is built before headerRow_, so its
// size has to use the parameter.
StringGrid::StringGrid(QWidget* parent, const QString& name, const QRect& geometry, int columns, int rows,
                       bool headerRow)
    : QTableWidget(rows - (headerRow ? 1 : 0), columns - 1, parent), headerRow_(headerRow)
{
    setObjectName(name);
    setGeometry(geometry);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Scrolled to its right end, the last column ends at the grid's edge
    // rather than a sliver of another column showing at the left.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kFontPixels);
    setFont(font);

    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setHighlightSections(false);
        header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        header->setFont(font);
    }
    horizontalHeader()->setVisible(headerRow_);

    for (int c = 0; c < columnCount(); ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem);
    for (int r = 0; r < rowCount(); ++r) {
        // An empty header item, or the header would number the rows.
        setVerticalHeaderItem(r, new QTableWidgetItem);
        for (int c = 0; c < columnCount(); ++c)
            setItem(r, c, new QTableWidgetItem);
    }
    // The corner above the fixed column is cell (0, 0) of the header row.
    cornerButton_ = findChild<QAbstractButton*>();
    if (cornerButton_)
        cornerButton_->installEventFilter(this);
    applyStyle();
}

void StringGrid::setColumnWidths(std::span<const int> widths)
{
    // Widths {30, 100, 80} give 30 to the vertical header and 100 and 80 to table columns 0 and 1.
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i == 0)
            verticalHeader()->setFixedWidth(widths[0]);
        else
            setColumnWidth(static_cast<int>(i) - 1, widths[i]);
    }
}

void StringGrid::setRowHeight(int height)
{
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

void StringGrid::setCellColour(const QColor& colour)
{
    cellColour_ = colour;
    applyStyle();
}

void StringGrid::applyStyle()
{
    // The first arg call fills %1 to %3 together, which leaves %4 as the lowest marker for the
    // second.
    setStyleSheet(QStringLiteral("QTableWidget { background-color: %1; color: black; gridline-color: %2;"
                                 " border: 1px solid %2; }"
                                 "QTableWidget::item { padding-left: %4px; }"
                                 "QHeaderView::section { background-color: %3; color: black; border: none;"
                                 " border-right: 1px solid %2; border-bottom: 1px solid %2; padding-left: %4px;"
                                 " padding-right: 0px; margin: 0px; }")
                      .arg(rgb(cellColour_), rgb(kGridLine), rgb(kFixedSilver))
                      .arg(kTextIndent));
}

// Coordinates must lie inside the grid, as the item pointers are used unchecked. With a header row
// (2, 3) is table row 2, column 1; without one it is row 3, column 1.
void StringGrid::setCell(int column, int row, const QString& text)
{
    if (headerRow_ && row == 0) {
        if (column == 0) {
            // The corner has no item that would trigger a repaint, so the button is told to
            // redraw.
            corner_ = text;
            if (cornerButton_)
                cornerButton_->update();
        } else {
            horizontalHeaderItem(column - 1)->setText(text);
        }
        return;
    }
    const int r = row - (headerRow_ ? 1 : 0);
    if (column == 0)
        verticalHeaderItem(r)->setText(text);
    else
        item(r, column - 1)->setText(text);
}

QString StringGrid::cell(int column, int row) const
{
    if (headerRow_ && row == 0)
        return column == 0 ? corner_ : horizontalHeaderItem(column - 1)->text();
    const int r = row - (headerRow_ ? 1 : 0);
    return column == 0 ? verticalHeaderItem(r)->text() : item(r, column - 1)->text();
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cornerButton_ && event->type() == QEvent::Paint) {
        QPainter p(cornerButton_);
        const QRect r = cornerButton_->rect();
        p.fillRect(r, kFixedSilver);
        p.setPen(kGridLine);
        p.drawLine(r.topRight(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.setPen(Qt::black);
        p.setFont(font());
        p.drawText(r.adjusted(kTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, corner_);
        // Stops the event here; passed on, the button would paint itself over the text.
        return true;
    }
    return QTableWidget::eventFilter(watched, event);
}
