#pragma once
// The list of users of wyniki.dat as the login window and the user page of
// "Konfiguracja" show it: a fixed header "L.p." / "Użytkownik", rows numbered
// from 1 in file order, names selectable but never edited, scrolling only up
// and down. The two windows differ only in the sizes and colours of a Look.

#include <QAbstractItemView>
#include <QColor>
#include <QStringList>

class QTableWidget;

namespace UserList {

struct Look {
    int rowHeight;         // the header's and every row's, grid line included
    int numberColumnWidth;
    int nameColumnWidth;   // 0: the name column reaches the right edge
    QAbstractItemView::SelectionBehavior selection;
    Qt::Alignment numberAlignment;
    QColor numberBackground; // invalid: the table's button colour, as its header cells
};

// Sets up an empty table as the list.
void prepare(QTableWidget& table, const Look& look);
// Shows `users` in file order, one row each.
void show(QTableWidget& table, const QStringList& users, const Look& look);

} // namespace UserList
