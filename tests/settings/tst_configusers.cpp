// The user page "Logowanie" of "Konfiguracja": the list, logging in, adding
// and deleting users, against konfig.dat and wyniki.dat.

#include "configdialogdriver.h"
#include "results/resultsfile.h"
#include "results/userpage.h"
#include "settings/configlayout.h"
#include "settings/settingsrecord.h"
#include "settings/configdialog.h"
#include "support/messageboxes.h"
#include "support/testfolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace L = ConfigLayout;
namespace D = ConfigDialogDriver;
using D::find;

// Defined outside this source file, so it is declared here by hand. initTestCase() calls it once,
// before the first test builds a ConfigDialog.
void initDesignResources();

namespace {

// konfig.dat naming `current`, wyniki.dat holding "Anonim" and `others`.
void prepareFiles(const QString& current, const QStringList& others)
{
    // Starts from the defaults, so the user's name is the one field that differs. No folder is
    // passed to the file calls here, so the caller needs its TestFolder in place first.
    SettingsRecord settings = SettingsRecord::defaults();
    settings.setCurrentUser(current);
    SettingsFile::create(settings);
    // The file starts with "Anonim", so `others` follow from row 1 in the order given. With
    // {"Kasia", "Ola"}, Kasia is row 1 and Ola row 2, and the tests click rows by these numbers.
    ResultsFile::CreateResultsFile();
    for (const QString& name : others)
        ResultsFile::AddUser(name);
}

// Gives "Uczeń 1" up to "Uczeń <count>", and an empty list for 0. "Anonim" is not counted:
// numberedUsers(10) passed to prepareFiles() makes eleven users.
QStringList numberedUsers(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("Uczeń %1").arg(i);
    return names;
}

// A real click on row `row` (0-based) of the user list.
void clickRow(ConfigDialog& form, int row)
{
    // The user page has to be in front before the grid is measured and clicked, because a hidden
    // page gets no real click.
    D::clickTab(form, 4);
    auto* grid = find<QTableWidget>(form, "StringGrid1");
    // With up to twelve users a row may lie below the visible part. Scrolling first brings the
    // cell into view, so the rectangle taken next can be hit.
    grid->scrollToItem(grid->item(row, 1));
    // visualRect() answers in viewport coordinates, which leave out the headers. The click
    // therefore goes to the viewport; sent to the grid itself it would land too high and too far
    // left.
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Replaces what the name field holds by `name`, typed key by key.
void typeName(ConfigDialog& form, const QString& name)
{
    auto* edit = find<QLineEdit>(form, "Edit1");
    D::clickTab(form, 4);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    // Ctrl+A and Backspace clear the field through key events, as a user would, not through
    // setText(). With an empty `name` nothing is typed afterwards, so the call just empties the
    // field, even one filled by a row click.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    D::type(edit, name);
}

// Joins both columns of each row with a space, so number and name are checked together: the
// twelfth user Łucja reads "12 Łucja". Each row must have an item in both columns.
QStringList listed(ConfigDialog& form)
{
    auto* grid = find<QTableWidget>(form, "StringGrid1");
    QStringList rows;
    for (int i = 0; i < grid->rowCount(); ++i)
        rows << grid->item(i, 0)->text() + QLatin1Char(' ') + grid->item(i, 1)->text();
    return rows;
}

} // namespace

// Each test makes its own TestFolder, usually fills it with prepareFiles(), opens the dialog and
// then compares the widgets with what the two files hold. The controls go by their design names:
// StringGrid1 is the list, Edit1 the name field and Label20 the current user. Button4 is
// "Zaloguj", Button5 "Dodaj" and Button6 "Usuń"; Button1 is "Zastosuj", Button2 "Anuluj" and
// Button3 "OK".
class UsersTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initDesignResources(); }
    void openingCreatesTheResultsFileAndListsUsers();
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once for
    // each row it added.
    void buttonsFollowTheUserCount_data();
    void buttonsFollowTheUserCount();
    void theTwelfthUserDisablesDodajUntilOneIsDeleted();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void rowClickPutsTheNameIntoTheField();
    void deletingTheCurrentUserStoresAnonimAtOnce();
    void deletingAnotherUserKeepsTheCurrentOne();
    void deletionPastTheLastRowChangesNothing();
    void loginIsWrittenAtOnceAndUndoneByAnuluj_data();
    void loginIsWrittenAtOnceAndUndoneByAnuluj();
    void nameFieldTakesFifteenStorableCharacters();
    void dodajAfterAnotherCopyFilledTheListChangesNothing();
};

void UsersTest::openingCreatesTheResultsFileAndListsUsers()
{
    // No file is prepared here, so wyniki.dat can only come from opening the dialog. The folder is
    // declared before the form in each test, so it is destroyed after it.
    TestFolder folder;
    ConfigDialog form;
    D::open(form);
    // Comparing all the bytes shows that the new file holds the one "Anonim" record and nothing
    // after it.
    QCOMPARE(folder.read("wyniki.dat"), ResultsFile::NewUserRecord(QStringLiteral("Anonim")).bytes());
    QCOMPARE(listed(form), QStringList{QStringLiteral("1 Anonim")});
    auto* grid = find<QTableWidget>(form, "StringGrid1");
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("L.p."));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Użytkownik"));
    QVERIFY(find<QLineEdit>(form, "Edit1")->text().isEmpty());
}

void UsersTest::buttonsFollowTheUserCount_data()
{
    QTest::addColumn<int>("users");
    QTest::addColumn<bool>("addEnabled");
    QTest::addColumn<bool>("deleteEnabled");
    // The rows sit on both sides of each limit: deleting needs a second user besides "Anonim", and
    // adding stops at twelve.
    QTest::newRow("only Anonim: nothing to delete") << 1 << true << false;
    QTest::newRow("two users") << 2 << true << true;
    QTest::newRow("eleven users: room for one more") << 11 << true << true;
    QTest::newRow("twelve users: the list is full") << 12 << false << true;
}

void UsersTest::buttonsFollowTheUserCount()
{
    QFETCH(int, users);
    QFETCH(bool, addEnabled);
    QFETCH(bool, deleteEnabled);
    TestFolder folder;
    // prepareFiles() adds "Anonim" itself, so one name fewer is asked for: 12 users need 11
    // numbered ones, and 1 user needs an empty list.
    prepareFiles(QStringLiteral("Anonim"), numberedUsers(users - 1));
    ConfigDialog form;
    D::open(form);
    QCOMPARE(find<QTableWidget>(form, "StringGrid1")->rowCount(), users);
    QCOMPARE(find<QPushButton>(form, "Button5")->isEnabled(), addEnabled);
    QCOMPARE(find<QPushButton>(form, "Button6")->isEnabled(), deleteEnabled);
}

void UsersTest::theTwelfthUserDisablesDodajUntilOneIsDeleted()
{
    TestFolder folder;
    // Ten numbered users and "Anonim" make eleven, which leaves exactly one free place for Łucja.
    prepareFiles(QStringLiteral("Anonim"), numberedUsers(10));
    ConfigDialog form;
    D::open(form);
    typeName(form, QString::fromUtf8("Łucja"));
    D::click(form, "Button5");
    QCOMPARE(listed(form).constLast(), QString::fromUtf8("12 Łucja"));
    QVERIFY(!find<QPushButton>(form, "Button5")->isEnabled());
    QVERIFY(find<QLineEdit>(form, "Edit1")->text().isEmpty());
    QCOMPARE(find<QLabel>(form, "Label20")->text(), QStringLiteral("Anonim")); // adding does not log in
    QCOMPARE(SettingsFile::read().currentUser(), QStringLiteral("Anonim"));

    // Row 11 counted from 0 is the line numbered 12, the user just added. Deleting her brings the
    // count back to eleven, and "Dodaj" is enabled again without reopening the dialog.
    clickRow(form, 11);
    D::click(form, "Button6");
    QCOMPARE(ResultsFile::ListUsers().size(), 11);
    QVERIFY(find<QPushButton>(form, "Button5")->isEnabled());
}

void UsersTest::refusalsChangeNothing_data()
{
    QTest::addColumn<QList<int>>("rowsBefore"); // rows clicked first
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    const QString noName = UserPage::noNameMessage();
    QTest::newRow("Zaloguj with no name") << QList<int>{} << "" << "Button4" << noName;
    QTest::newRow("Dodaj with no name") << QList<int>{} << "" << "Button5" << noName;
    // The stored name is "Kasia". Names have to match exactly: neither another case nor, in the
    // next row, a longer name that begins the same way finds the user.
    QTest::newRow("Zaloguj with a name differing in case") << QList<int>{} << "kasia" << "Button4"
                                                            << UserPage::unknownNameMessage();
    QTest::newRow("Zaloguj with a longer name") << QList<int>{} << "Kasia2" << "Button4" << UserPage::unknownNameMessage();
    QTest::newRow("Dodaj with a name already present") << QList<int>{} << "Kasia" << "Button5"
                                                        << UserPage::duplicateNameMessage();
    // Before any click the dialog gives the same answer as for "Anonim", so no user can be deleted
    // without being chosen.
    QTest::newRow("Usuń before any row click") << QList<int>{} << "" << "Button6" << UserPage::protectedUserMessage();
    // Row 2 is clicked first and then row 0, so the case fails if the dialog acts on an earlier
    // click and not on the last one.
    QTest::newRow("Usuń on Anonim after another row") << QList<int>{2, 0} << "" << "Button6"
                                                       << UserPage::protectedUserMessage();
}

void UsersTest::refusalsChangeNothing()
{
    QFETCH(QList<int>, rowsBefore);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, message);
    TestFolder folder;
    // The current user is neither "Anonim" nor the name typed in the cases, so an unwanted login
    // would show in Label20 and in konfig.dat.
    prepareFiles(QStringLiteral("Ola"), {QStringLiteral("Kasia"), QStringLiteral("Ola")});
    // Both files are read before the dialog opens, so the comparison at the end covers the
    // opening, the row clicks and the typing as well as the refused button.
    const QByteArray settings = folder.read("konfig.dat");
    const QByteArray results = folder.read("wyniki.dat");
    ConfigDialog form;
    D::open(form);
    for (int row : rowsBefore)
        clickRow(form, row);
    // Has to come after the row clicks, since each of them puts the clicked name into the field.
    // The button must see `typed`, not that name.
    typeName(form, typed);

    // The answer is set up before the click because a modal box would hold the click until
    // somebody closed it. `seen` then tells which box came up.
    const auto seen = MessageBoxes::answerNext(MessageBoxes::kDefaultButton);
    // The pointer from qPrintable() lives until the end of this statement, which is long enough
    // for the call.
    D::click(form, qPrintable(button));
    QCOMPARE(seen->caption, QStringLiteral("UWAGA!"));
    QCOMPARE(seen->text, message);
    QCOMPARE(folder.read("konfig.dat"), settings);
    QCOMPARE(folder.read("wyniki.dat"), results);
    QCOMPARE(find<QLabel>(form, "Label20")->text(), QStringLiteral("Ola"));
}

void UsersTest::rowClickPutsTheNameIntoTheField()
{
    TestFolder folder;
    prepareFiles(QStringLiteral("Anonim"), {QStringLiteral("Kasia"), QString::fromUtf8("Żaneta")});
    ConfigDialog form;
    D::open(form);
    // "Anonim" is row 0 and Kasia row 1, so row 2 is Żaneta.
    clickRow(form, 2);
    QCOMPARE(find<QLineEdit>(form, "Edit1")->text(), QString::fromUtf8("Żaneta"));
    QCOMPARE(form.selectedUserIndex(), 2);

    // The choice outlives the dialog: the next opening highlights the same row.
    form.close();
    // The very same object is opened a second time; a newly built dialog would have no earlier
    // choice to show.
    ConfigDialog* same = &form;
    D::open(*same);
    // Reopening empties the field although the row stays highlighted, so the highlighted row and
    // the field need not name the same user.
    QCOMPARE(find<QLineEdit>(form, "Edit1")->text(), QString());
    QCOMPARE(find<QTableWidget>(form, "StringGrid1")->currentRow(), 2);
}

void UsersTest::deletingTheCurrentUserStoresAnonimAtOnce()
{
    TestFolder folder;
    prepareFiles(QStringLiteral("Kasia"), {QStringLiteral("Kasia"), QStringLiteral("Ola")});
    ConfigDialog form;
    D::open(form);
    clickRow(form, 1);
    // No box is expected, but the answer is prepared all the same: an unexpected box would leave
    // its text in `seen` and fail the check below, not block the test.
    const auto seen = MessageBoxes::answerNext(MessageBoxes::kDefaultButton);
    D::click(form, "Button6");
    QVERIFY2(seen->text.isEmpty(), "no confirmation is asked");
    QCOMPARE(find<QLabel>(form, "Label20")->text(), QStringLiteral("Anonim"));
    // Read from the file before any closing button is pressed: the deletion itself stores the new
    // current user.
    QCOMPARE(SettingsFile::read().currentUser(), QStringLiteral("Anonim"));
    // Ola was number 3 and becomes 2, so the numbers are given out again after a deletion.
    QCOMPARE(listed(form), (QStringList{QStringLiteral("1 Anonim"), QStringLiteral("2 Ola")}));
    QCOMPARE(ResultsFile::ListUsers(), (QStringList{QStringLiteral("Anonim"), QStringLiteral("Ola")}));
    // No wyniki.tmp may be left in the folder once the deletion is done.
    QVERIFY(!folder.exists("wyniki.tmp"));
    QVERIFY(find<QLineEdit>(form, "Edit1")->text().isEmpty());

    // "Anuluj" brings the name back but not the user.
    D::click(form, "Button2");
    // From here konfig.dat names Kasia while wyniki.dat holds only "Anonim" and Ola. The name in
    // one file is thus no proof that the other still lists the user.
    QCOMPARE(SettingsFile::read().currentUser(), QStringLiteral("Kasia"));
    QCOMPARE(ResultsFile::ListUsers().size(), 2);
}

void UsersTest::deletingAnotherUserKeepsTheCurrentOne()
{
    TestFolder folder;
    prepareFiles(QStringLiteral("Ola"), {QStringLiteral("Kasia"), QStringLiteral("Ola"), QStringLiteral("Ewa")});
    // Taken to show that deleting a user who is not logged in leaves konfig.dat unchanged to the
    // byte.
    const QByteArray settings = folder.read("konfig.dat");
    ConfigDialog form;
    D::open(form);
    clickRow(form, 1);
    D::click(form, "Button6");
    QCOMPARE(ResultsFile::ListUsers(), (QStringList{QStringLiteral("Anonim"), QStringLiteral("Ola"), QStringLiteral("Ewa")}));
    QCOMPARE(folder.read("konfig.dat"), settings);
    QCOMPARE(find<QLabel>(form, "Label20")->text(), QStringLiteral("Ola"));
    // The index stays: the highlighted row is now the user "Usuń" would delete.
    QCOMPARE(form.selectedUserIndex(), 1);
    // Row 1 was Kasia and is now Ola, who moved up. A second press of "Usuń" would therefore
    // concern Ola.
    QCOMPARE(find<QTableWidget>(form, "StringGrid1")->currentRow(), 1);
}

void UsersTest::deletionPastTheLastRowChangesNothing()
{
    TestFolder folder;
    prepareFiles(QStringLiteral("Anonim"), {QStringLiteral("Kasia"), QStringLiteral("Ola")});
    ConfigDialog form;
    D::open(form);
    // Ola is the last row. Once she is gone rows 0 and 1 remain, and the kept index 2 points past
    // the end, so the grid has no current row and reports -1.
    clickRow(form, 2);
    D::click(form, "Button6");
    // Read after the first deletion, so the comparison covers only the second press of "Usuń".
    const QByteArray results = folder.read("wyniki.dat");
    QCOMPARE(find<QTableWidget>(form, "StringGrid1")->currentRow(), -1);

    const auto seen = MessageBoxes::answerNext(MessageBoxes::kDefaultButton);
    D::click(form, "Button6");
    // An index past the end is passed over in silence: there is neither a message nor a change to
    // a file.
    QVERIFY(seen->text.isEmpty());
    QCOMPARE(folder.read("wyniki.dat"), results);
    QCOMPARE(SettingsFile::read().currentUser(), QStringLiteral("Anonim"));
}

void UsersTest::loginIsWrittenAtOnceAndUndoneByAnuluj_data()
{
    QTest::addColumn<QString>("closingButton");
    QTest::addColumn<QString>("userAfter");
    QTest::newRow("Zaloguj then Anuluj restores the previous user") << "Button2" << "Kasia";
    QTest::newRow("Zaloguj then Zastosuj keeps the new user") << "Button1" << QString::fromUtf8("Żaneta");
    QTest::newRow("Zaloguj then OK keeps the new user") << "Button3" << QString::fromUtf8("Żaneta");
}

void UsersTest::loginIsWrittenAtOnceAndUndoneByAnuluj()
{
    QFETCH(QString, closingButton);
    QFETCH(QString, userAfter);
    TestFolder folder;
    prepareFiles(QStringLiteral("Kasia"), {QStringLiteral("Kasia"), QString::fromUtf8("Żaneta")});
    // The state "Anuluj" has to bring back, taken before the dialog opens and so before the login
    // is written.
    const QByteArray atOpening = folder.read("konfig.dat");
    ConfigDialog form;
    D::open(form);
    D::click(form, "CheckBox2"); // a pending option, so "Zastosuj" is enabled
    typeName(form, QString::fromUtf8("Żaneta"));
    D::click(form, "Button4");
    // Checked before the closing button: "Zaloguj" alone has already written the new name, while
    // the CheckBox2 change is still pending.
    QCOMPARE(SettingsFile::read().currentUser(), QString::fromUtf8("Żaneta"));
    QCOMPARE(find<QLabel>(form, "Label20")->text(), QString::fromUtf8("Żaneta"));
    QVERIFY(find<QLineEdit>(form, "Edit1")->text().isEmpty());

    D::click(form, qPrintable(closingButton));
    QCOMPARE(SettingsFile::read().currentUser(), userAfter);
    // For "Anuluj" the whole file is compared, so the ticked option must be dropped along with the
    // login. The other two buttons leave Żaneta in the file, so their bytes cannot match.
    if (closingButton == QLatin1String("Button2"))
        QCOMPARE(folder.read("konfig.dat"), atOpening);
}

void UsersTest::nameFieldTakesFifteenStorableCharacters()
{
    TestFolder folder;
    ConfigDialog form;
    D::open(form);
    auto* edit = find<QLineEdit>(form, "Edit1");
    // The phrase has 17 characters and the field takes 15, so the last two, "źń", are dropped.
    typeName(form, QString::fromUtf8("Zażółć gęślą jaźń"));
    QCOMPARE(edit->text(), QString::fromUtf8("Zażółć gęślą ja"));

    // The four Cyrillic letters are refused one by one while the typing goes on, so the space and
    // "Ola" after them still arrive.
    typeName(form, QString::fromUtf8("Иван Ola"));
    QCOMPARE(edit->text(), QStringLiteral(" Ola")); // letters without a byte in the files are refused

    // A name of 15 Polish letters is stored whole, in konfig.dat too.
    typeName(form, QString::fromUtf8("ĄĆĘŁŃÓŚŹŻąćęłńó"));
    D::click(form, "Button5");
    QCOMPARE(ResultsFile::ListUsers().constLast(), QString::fromUtf8("ĄĆĘŁŃÓŚŹŻąćęłńó"));
    // Typed a second time because a successful "Dodaj" empties the field, and "Zaloguj" works on
    // what the field holds.
    typeName(form, QString::fromUtf8("ĄĆĘŁŃÓŚŹŻąćęłńó"));
    D::click(form, "Button4");
    QCOMPARE(SettingsFile::read().currentUser(), QString::fromUtf8("ĄĆĘŁŃÓŚŹŻąćęłńó"));
}

void UsersTest::dodajAfterAnotherCopyFilledTheListChangesNothing()
{
    TestFolder folder;
    prepareFiles(QStringLiteral("Anonim"), numberedUsers(10));
    ConfigDialog form;
    D::open(form);
    // The dialog has counted eleven users by now. If the button were disabled, the click below
    // would do nothing and the test would prove nothing.
    QVERIFY(find<QPushButton>(form, "Button5")->isEnabled());
    typeName(form, QString::fromUtf8("Łucja"));
    // Another copy of the program takes the twelfth place meanwhile.
    folder.write(QStringLiteral("wyniki.dat"),
                 folder.read("wyniki.dat") + ResultsFile::NewUserRecord(QStringLiteral("Inny")).bytes());
    // Read with "Inny" already in the file, so equal bytes later mean that Łucja was not added as
    // a thirteenth user.
    const QByteArray results = folder.read("wyniki.dat");

    const auto seen = MessageBoxes::answerNext(MessageBoxes::kDefaultButton);
    D::click(form, "Button5");
    QCOMPARE(seen->caption, QStringLiteral("UWAGA!"));
    QCOMPARE(seen->text, UserPage::fullListMessage());
    QCOMPARE(folder.read("wyniki.dat"), results);
    // A refused name stays in the field, unlike an accepted one, so the user does not lose what
    // was typed.
    QCOMPARE(find<QLineEdit>(form, "Edit1")->text(), QString::fromUtf8("Łucja"));
    // The refusal also brings the list up to date: it shows the user added from outside, and
    // "Dodaj" is now disabled.
    QCOMPARE(listed(form).size(), 12);
    QCOMPARE(listed(form).constLast(), QStringLiteral("12 Inny"));
    QVERIFY(!find<QPushButton>(form, "Button5")->isEnabled());
}

// QTEST_MAIN sets up a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(UsersTest)
#include "tst_configusers.moc"
