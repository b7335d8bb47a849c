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
    userName_->setMaxLength(UserPage::kMaxNameLength);
    userName_->setValidator(new UserNameValidator(userName_));

    UserList::prepare(*users_, kUserListLook);

    connect(users_, &QTableWidget::cellClicked, this, guarded([this](int row, int) { userClicked(row); }));
    // Moving through the list with the arrow keys picks rows as clicks do.
    connect(users_, &QTableWidget::currentCellChanged, this, guarded([this](int row, int, int previousRow, int) {
        if (row >= 0 && row != previousRow)
            userClicked(row);
    }));
    connect(login_, &QPushButton::clicked, this, guarded(this, &ConfigDialog::loginClicked));
    connect(addUser_, &QPushButton::clicked, this, guarded(this, &ConfigDialog::addUserClicked));
    connect(deleteUser_, &QPushButton::clicked, this, guarded(this, &ConfigDialog::deleteUserClicked));
}

void ConfigDialog::openUserPage()
{
    ResultsFile::CreateIfMissing();
    refreshUserList();
}

void ConfigDialog::refreshUserList()
{
    const QStringList users = ResultsFile::ListUsers();
    const QSignalBlocker quiet(users_);
    UserList::show(*users_, users, kUserListLook);
    addUser_->setEnabled(UserPage::canAdd(users.size()));
    deleteUser_->setEnabled(UserPage::canDelete(users.size()));
    // The highlighted row is the one "Usuń" would delete.
    if (selectedUserIndex_ < users.size())
        users_->setCurrentCell(selectedUserIndex_, 1);
    else
        users_->setCurrentCell(-1, -1);
    users_->viewport()->update();
}

void ConfigDialog::userClicked(int row)
{
    const UserRecord record = ResultsFile::ReadUserRecord(row);
    selectedUserIndex_ = row;
    userName_->setText(record.userName());
}

void ConfigDialog::loginClicked()
{
    const QString name = userName_->text();
    if (name.isEmpty()) {
        showWarning(this, UserPage::noNameMessage());
        return;
    }
    if (!ResultsFile::FindUser(name)) {
        showWarning(this, UserPage::unknownNameMessage());
        return;
    }
    takeRecord(learner().logIn(name));
    currentUser_->setText(learner().name());
    userName_->clear();
    emit settingsChanged();
}

void ConfigDialog::addUserClicked()
{
    const QString name = userName_->text();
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
        refreshUserList();
        return;
    }
    if (added == ResultsFile::Added::Full) {
        // The name stays for after a deletion; the list shows the user that
        // took the place, and "Dodaj" greys out.
        showWarning(this, UserPage::fullListMessage());
        refreshUserList();
        return;
    }
    // A new user has no runs: whatever the history still keeps under this
    // name belongs to an earlier user whose deletion never reached it.
    HistoryAccess::store().deleteUser(name);
    showHistoryProblem();
    userName_->clear();
    refreshUserList();
}

void ConfigDialog::deleteUserClicked()
{
    userName_->clear();
    if (UserPage::isProtected(selectedUserIndex_)) {
        showWarning(this, UserPage::protectedUserMessage());
        return;
    }
    // The user the list shows on that row, wherever another copy of the
    // program has moved it since.
    const QTableWidgetItem* shown = users_->item(selectedUserIndex_, 1);
    const QString deleted = ResultsFile::DeleteUser(selectedUserIndex_, shown ? shown->text() : QString());
    if (!deleted.isEmpty()) {
        HistoryAccess::store().deleteUser(deleted);
        showHistoryProblem();
    }
    // An index past the end deletes nothing and names nobody.
    if (const auto written = learner().userDeleted(deleted)) {
        takeRecord(*written);
        currentUser_->setText(learner().name());
    }
    refreshUserList();
}
