#pragma once
// A grid of texts addressed like a designer string grid, by column and row,
// with an optional fixed header row and a fixed first column in silver that
// stay in place while the other cells scroll. Row 0 is the header row when
// there is one; column 0 is always the fixed column.

#include <QTableWidget>
#include <span>

class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    StringGrid(QWidget* parent, const QString& name, const QRect& geometry, int columns, int rows, bool headerRow);

    // Width of every column, column 0 included, in pixels.
    void setColumnWidths(std::span<const int> widths);
    void setRowHeight(int height);
    // Colour of the cells that are neither in the header row nor in column 0.
    void setCellColour(const QColor& colour);
    QColor cellColour() const { return cellColour_; }

    void setCell(int column, int row, const QString& text);
    QString cell(int column, int row) const;

    int columns() const { return columnCount() + 1; }
    int rows() const { return rowCount() + (headerRow_ ? 1 : 0); }
    bool hasHeaderRow() const { return headerRow_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyStyle();

    bool headerRow_;
    QWidget* cornerButton_ = nullptr;
    QString corner_; // cell (0, 0) of a grid with a header row
    QColor cellColour_{Qt::white};
};
