// The user page "Logowanie" of "Konfiguracja": the list of users, logging in,
// adding and deleting them. Logins and deletions reach konfig.dat and
// wyniki.dat at once, independently of "Zastosuj".

#include "common/application.h"
#include "results/historybox.h"
#include "results/resultsfile.h"
#include "results/userlist.h"
#include "results/userpage.h"
#include "settings/configlayout.h"
#include "settings/settingsrecord.h"
#include "settings/configdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QValidator>

namespace L = ConfigLayout;

namespace {

class UserNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return UserPage::isTypableName(input) ? Acceptable : Invalid;
    }
};

const UserList::Look kUserListLook{L::kGridRowHeight, L::kGridNumberColumnWidth, 0, QAbstractItemView::SelectRows,
                                   Qt::AlignCenter, QColor()};

} // namespace

void ConfigDialog::prepareUserPage()
{
    Edit1->setMaxLength(UserPage::kMaxNameLength);
    Edit1->setValidator(new UserNameValidator(Edit1));

    UserList::prepare(*StringGrid1, kUserListLook);

    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { StringGrid1Click(row); });
    // Moving through the list with the arrow keys picks rows as clicks do.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (row >= 0 && row != previousRow)
            StringGrid1Click(row);
    });
    connect(Button4, &QPushButton::clicked, this, &ConfigDialog::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &ConfigDialog::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &ConfigDialog::Button6Click);
}

void ConfigDialog::openUserPage()
{
    ResultsFile::CreateIfMissing();
    Odswierz_Tabele();
}

void ConfigDialog::Odswierz_Tabele()
{
    const QStringList users = ResultsFile::ListUsers();
    const QSignalBlocker quiet(StringGrid1);
    UserList::show(*StringGrid1, users, kUserListLook);
    Button5->setEnabled(UserPage::canAdd(users.size()));
    Button6->setEnabled(UserPage::canDelete(users.size()));
    // The highlighted row is the one "Usuń" would delete.
    if (SelectedUserIndex < users.size())
        StringGrid1->setCurrentCell(SelectedUserIndex, 1);
    else
        StringGrid1->setCurrentCell(-1, -1);
    StringGrid1->viewport()->update();
}

void ConfigDialog::StringGrid1Click(int row)
{
    const UserRecord record = ResultsFile::ReadUserRecord(row);
    SelectedUserIndex = row;
    Edit1->setText(record.userName());
}

void ConfigDialog::Button4Click()
{
    const QString name = Edit1->text();
    if (name.isEmpty()) {
        showWarning(this, UserPage::noNameMessage());
        return;
    }
    if (!ResultsFile::FindUser(name)) {
        showWarning(this, UserPage::unknownNameMessage());
        return;
    }
    DialogSettings = SettingsFile::storeCurrentUser(name);
    Label20->setText(name);
    Edit1->clear();
    emit settingsChanged();
}

void ConfigDialog::Button5Click()
{
    const QString name = Edit1->text();
    if (name.isEmpty()) {
        showWarning(this, UserPage::noNameMessage());
        return;
    }
    if (ResultsFile::FindUser(name)) {
        showWarning(this, UserPage::duplicateNameMessage());
        return;
    }
    // Another copy of the program may have added users since the list was read.
    const ResultsFile::Added added = ResultsFile::AddUser(name);
    if (added == ResultsFile::Added::NameTaken) {
        showWarning(this, UserPage::duplicateNameMessage());
        Odswierz_Tabele();
        return;
    }
    Edit1->clear();
    Odswierz_Tabele();
}

void ConfigDialog::Button6Click()
{
    Edit1->clear();
    if (UserPage::isProtected(SelectedUserIndex)) {
        showWarning(this, UserPage::protectedUserMessage());
        return;
    }
    // The user the list shows on that row, wherever another copy of the
    // program has moved it since.
    const QTableWidgetItem* shown = StringGrid1->item(SelectedUserIndex, 1);
    const QString deleted = ResultsFile::DeleteUser(SelectedUserIndex, shown ? shown->text() : QString());
    if (!deleted.isEmpty()) {
        HistoryAccess::deleteUser(deleted);
        showHistoryProblem();
    }
    // An index past the end deletes nothing and names nobody.
    if (!deleted.isEmpty() && deleted == Label20->text()) {
        DialogSettings = SettingsFile::storeCurrentUser(SettingsFile::kAnonymousUser);
        Label20->setText(SettingsFile::kAnonymousUser);
    }
    Odswierz_Tabele();
}
