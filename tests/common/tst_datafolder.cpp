// Where the course keeps konfig.dat and wyniki.dat: the account's folder of an
// installed copy, a folder chosen on the command line, and the program folder
// of a portable copy (here, the tests' own folder).

#include "common/datafolder.h"
#include "common/ioerror.h"
#include "common/programfolder.h"
#include "results/resultsfile.h"
#include "settings/settingsrecord.h"
#include "support/testfolder.h"

#include <QDir>
#include <QtTest>

class DataFolderTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void accountFolder_data();
    void accountFolder();
    void installedCopyUsesTheAccountFolder();
    void portableFolderKeepsTheDataBesideTheProgram();
    void chosenFolderIsCreatedWithItsParents();
    void folderThatCannotBeCreatedNamesTheWholePath();
    void failedWriteInTheDataFolderNamesTheWholePath();
};

void DataFolderTest::cleanup()
{
    DataFolder::choose({});
    qunsetenv("XDG_DATA_HOME");
}

void DataFolderTest::accountFolder_data()
{
    QTest::addColumn<QString>("xdgDataHome");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected");
    QTest::newRow("XDG_DATA_HOME set") << "/srv/dane" << "/home/ola" << "/srv/dane/orbika";
    QTest::newRow("XDG_DATA_HOME unset: ~/.local/share") << "" << "/home/ola" << "/home/ola/.local/share/orbika";
    QTest::newRow("relative XDG_DATA_HOME is ignored") << "dane" << "/home/ola" << "/home/ola/.local/share/orbika";
    QTest::newRow("trailing separators dropped") << "/srv/dane/" << "/home/ola" << "/srv/dane/orbika";
}

void DataFolderTest::accountFolder()
{
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, home);
    QFETCH(QString, expected);
    QCOMPARE(DataFolder::accountFolder(xdgDataHome, home), expected);
}

void DataFolderTest::installedCopyUsesTheAccountFolder()
{
    // The test program's own folder has no portable marker: it stands for an installed copy.
    QVERIFY(!ProgramFolder::overriddenForTests());
    QTemporaryDir xdg;
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdg.path() + QStringLiteral("/a/b")));
    QVERIFY(!DataFolder::isPortable());
    const QString folder = xdg.path() + QStringLiteral("/a/b/orbika");
    QCOMPARE(DataFolder::path(), folder);

    SettingsFile::create(SettingsRecord::defaults());
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/konfig.dat")));
    QCOMPARE(ResultsFile::path(), folder + QStringLiteral("/wyniki.dat"));
    QCOMPARE(ResultsFile::temporaryPath(), folder + QStringLiteral("/wyniki.tmp"));
    QVERIFY(!QFileInfo::exists(ProgramFolder::file(u"konfig.dat")));
}

void DataFolderTest::portableFolderKeepsTheDataBesideTheProgram()
{
    TestFolder program;
    QTemporaryDir xdg;
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdg.path()));
    QVERIFY(DataFolder::isPortable());
    SettingsFile::create(SettingsRecord::defaults());
    QVERIFY(program.exists("konfig.dat"));
    QCOMPARE(ResultsFile::path(), program.file("wyniki.dat"));
    QVERIFY(QDir(xdg.path()).isEmpty());
    // Errors name the file alone, as the portable course always did.
    QCOMPARE(DataFolder::shownName(program.file("wyniki.dat")), QStringLiteral("wyniki.dat"));
}

void DataFolderTest::chosenFolderIsCreatedWithItsParents()
{
    TestFolder program;
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    DataFolder::choose(QStringLiteral("klasa/3b"));
    QDir::setCurrent(previous);
    // Taken against the working directory of the start, not of the moment of use.
    const QString folder = work.path() + QStringLiteral("/klasa/3b");
    QCOMPARE(DataFolder::path(), folder);
    QVERIFY(!DataFolder::isPortable());
    SettingsFile::create(SettingsRecord::defaults());
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/konfig.dat")));
    QVERIFY(!program.exists("konfig.dat"));
}

void DataFolderTest::folderThatCannotBeCreatedNamesTheWholePath()
{
    QTemporaryDir work;
    QFile blocker(work.path() + QStringLiteral("/plik"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A parent that is a file: no account, root included, can create the folder.
    const QString folder = work.path() + QStringLiteral("/plik/orbika");
    DataFolder::choose(folder);
    try {
        SettingsFile::create(SettingsRecord::defaults());
        QFAIL("no error");
    } catch (const IoError& error) {
        QCOMPARE(error.file(), folder + QStringLiteral("/konfig.dat"));
        QVERIFY2(error.reason().startsWith(QStringLiteral("Nie można utworzyć folderu danych (")), qPrintable(error.reason()));
    }
    QVERIFY(QFileInfo(blocker.fileName()).isFile());
}

void DataFolderTest::failedWriteInTheDataFolderNamesTheWholePath()
{
    QTemporaryDir work;
    DataFolder::choose(work.path());
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("wyniki.dat")));
    try {
        ResultsFile::AddUser(QStringLiteral("Ola"));
        QFAIL("no error");
    } catch (const IoError& error) {
        QCOMPARE(error.file(), work.path() + QStringLiteral("/wyniki.dat"));
        QVERIFY(error.message().contains(QStringLiteral("Plik: ") + work.path() + QStringLiteral("/wyniki.dat")));
    }
}

QTEST_GUILESS_MAIN(DataFolderTest)
#include "tst_datafolder.moc"
