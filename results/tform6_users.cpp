// The user page "Logowanie" of "Konfiguracja": the list of users, logging in,
// adding and deleting them.

#include "results/userpage.h"
#include "settings/configlayout.h"
#include "settings/tform6.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QValidator>

namespace L = ConfigLayout;

namespace {

// Answers Acceptable or Invalid and never Intermediate, so QLineEdit rejects at once a keystroke
// that would make the name untypable.
class UserNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return UserPage::isTypableName(input) ? Acceptable : Invalid;
    }
};

} // namespace

void TForm6::prepareUserPage()
{
    // Cuts a pasted text to the limit; the validator alone would refuse the whole paste for being
    // too long.
    Edit1->setMaxLength(UserPage::kMaxNameLength);
    // QLineEdit does not own its validator; the parent Edit1 deletes it.
    Edit1->setValidator(new UserNameValidator(Edit1));

    StringGrid1->setColumnCount(2);
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("L.p."), QStringLiteral("Użytkownik")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setFixedHeight(L::kGridRowHeight);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The number column keeps its set width and the name column takes the rest, so a horizontal
    // scroll bar is not needed.
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->horizontalHeader()->setSectionsClickable(false);
    // The hidden vertical header still decides the row heights, here the same as the header's.
    StringGrid1->verticalHeader()->setDefaultSectionSize(L::kGridRowHeight);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->setColumnWidth(0, L::kGridNumberColumnWidth);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    StringGrid1->setWordWrap(false);
}

void TForm6::Odswierz_Tabele()
{
}

void TForm6::StringGrid1Click(int)
{
}

void TForm6::Button4Click()
{
}

void TForm6::Button5Click()
{
}

void TForm6::Button6Click()
{
}
