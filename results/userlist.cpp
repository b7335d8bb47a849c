/*
 * Turns a plain QTableWidget into a two-column list of numbers and user names. prepare sets the
 * columns, sizes and scrolling once; show may then be called again for each new list, since it
 * replaces just the rows. Each takes its own fields from the Look.
 */
#include "results/userlist.h"

#include <QHeaderView>
#include <QTableWidget>

namespace UserList {

void prepare(QTableWidget& table, const Look& look)
{
    table.setColumnCount(2);
    table.setHorizontalHeaderLabels({QStringLiteral("L.p."), QStringLiteral("Użytkownik")});
    QHeaderView* header = table.horizontalHeader();
    header->setFixedHeight(look.rowHeight);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    table.setColumnWidth(0, look.numberColumnWidth);
    if (look.nameColumnWidth > 0)
        table.setColumnWidth(1, look.nameColumnWidth);
    else
        header->setStretchLastSection(true);
    // Hidden, yet its section size still sets the height of the rows.
    QHeaderView* rows = table.verticalHeader();
    rows->hide();
    rows->setDefaultSectionSize(look.rowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.setSelectionBehavior(look.selection);
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table.setWordWrap(false);
}

void show(QTableWidget& table, const QStringList& users, const Look& look)
{
    // Deletes the old items but keeps the header labels set by prepare.
    table.clearContents();
    table.setRowCount(static_cast<int>(users.size()));
    const QBrush numberBackground =
        look.numberBackground.isValid() ? QBrush(look.numberBackground) : table.palette().button();
    for (int i = 0; i < users.size(); ++i) {
        // The number cell is drawn like a fixed header cell and cannot be picked.
        auto* number = new QTableWidgetItem(QString::number(i + 1));
        // The flags leave out ItemIsSelectable; ItemIsEnabled stays so that a click on the number
        // is still reported.
        number->setFlags(Qt::ItemIsEnabled);
        number->setTextAlignment(look.numberAlignment);
        number->setBackground(numberBackground);
        table.setItem(i, 0, number);
        // Row i holds users[i], so a row number serves as the index into the list.
        auto* name = new QTableWidgetItem(users[i]);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table.setItem(i, 1, name);
    }
}

} // namespace UserList
