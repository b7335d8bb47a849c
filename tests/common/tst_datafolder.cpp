// Where the course keeps konfig.dat and wyniki.dat: the account's folder of an
// installed copy, a folder chosen on the command line, and the program folder
// of a portable copy (here, the tests' own folder); a classroom's folder named
// in orbika.conf, and the folders the course creates inside a group's folder.

#include "common/conffile.h"
#include "common/datafolder.h"
#include "common/datafoldercheck.h"
#include "common/ioerror.h"
#include "common/programfolder.h"
#include "results/resultsfile.h"
#include "settings/settingsrecord.h"
#include "support/testfolder.h"

#include <QDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// `text` with @ standing for `folder`.
QString at(QString text, const QString& folder)
{
    // The text is taken by value, so the replacement edits a copy and the test row stays as
    // written. With folder /tmp/x, "@/plik" becomes "/tmp/x/plik"; a text without @ comes back
    // unchanged.
    return text.replace(QLatin1Char('@'), folder);
}

// The permission bits together with setuid, setgid and sticky. The mask cuts off the file type: a
// setgid folder's 042775 becomes 02775.
mode_t modeOf(const QString& path)
{
    // Zeroed first, so a path that cannot be read gives mode 0, which matches no mode the tests
    // expect.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// A path that cannot be read gives group 0 here, the same for two missing paths, so the caller
// compares the mode before it compares groups.
gid_t groupOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_gid;
}

// Writes a fixture file and makes the folders above it. A failed QVERIFY marks the test as failed
// but returns only from this helper, so the calling test runs on.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes reach the disk when `file` goes out of scope at the return, so the code under test
    // can read them straight after the call.
    file.write(content);
}

} // namespace

// The chosen folder and XDG_DATA_HOME belong to the whole process, so tests would see each other's
// settings without cleanup(). A slot ending in _data supplies the rows for the slot of the same
// name without that ending.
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
    void confFiles_data();
    void confFiles();
    void confValue_data();
    void confValue();
    void startChoice_data();
    void startChoice();
    void folderMadeInAGroupFolder_data();
    void folderMadeInAGroupFolder();
    void checkReport();
};

// QtTest calls this after each test function and after each data row, also when the row failed, so
// a choice made in one row does not reach the next.
void DataFolderTest::cleanup()
{
    DataFolder::choose({});
    qunsetenv("XDG_DATA_HOME");
}

// Both folders are passed in as arguments, so these rows depend neither on the real environment
// nor on the account running the tests. An empty first column stands for the unset variable.
void DataFolderTest::accountFolder_data()
{
    QTest::addColumn<QString>("xdgDataHome");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected");
    QTest::newRow("XDG_DATA_HOME set") << "/srv/dane" << "/home/ola" << "/srv/dane/orbika";
    QTest::newRow("XDG_DATA_HOME unset: ~/.local/share") << "" << "/home/ola" << "/home/ola/.local/share/orbika";
    // The XDG base directory rules accept only absolute paths, so "dane" counts as unset and the
    // result is the same as in the row before.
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
    // No TestFolder may be created in this test: in the portable test that object stands for the
    // program folder and would change the answer of isPortable().
    QTemporaryDir xdg;
    // Neither a nor b exists yet, so saving the settings has to create three levels: a, b and
    // orbika.
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdg.path() + QStringLiteral("/a/b")));
    QVERIFY(!DataFolder::isPortable());
    const QString folder = xdg.path() + QStringLiteral("/a/b/orbika");
    // The path is known before the folder exists; asking for it does not depend on anything having
    // been saved.
    QCOMPARE(DataFolder::path(), folder);

    SettingsFile::create(SettingsRecord::defaults());
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/konfig.dat")));
    QCOMPARE(ResultsFile::path(), folder + QStringLiteral("/wyniki.dat"));
    QCOMPARE(ResultsFile::temporaryPath(), folder + QStringLiteral("/wyniki.tmp"));
    // The other half of the check: an installed copy must leave its program folder alone, which an
    // ordinary account often cannot write to.
    QVERIFY(!QFileInfo::exists(ProgramFolder::file(u"konfig.dat")));
}

void DataFolderTest::portableFolderKeepsTheDataBesideTheProgram()
{
    // This object has to exist before isPortable() is asked, since it takes the place of the
    // program folder for the rest of the test.
    TestFolder program;
    QTemporaryDir xdg;
    // Points at an existing empty folder, so that anything wrongly written to the account's folder
    // shows up in the isEmpty() check below.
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
    // The working directory is changed only around choose(). If the relative path were kept as
    // given and resolved later, path() would point below `previous` and the comparison would fail.
    QDir::setCurrent(work.path());
    DataFolder::choose(QStringLiteral("klasa/3b"));
    QDir::setCurrent(previous);
    // Taken against the working directory of the start, not of the moment of use.
    const QString folder = work.path() + QStringLiteral("/klasa/3b");
    QCOMPARE(DataFolder::path(), folder);
    // A folder chosen explicitly wins over the portable program folder, although `program` is
    // alive here.
    QVERIFY(!DataFolder::isPortable());
    SettingsFile::create(SettingsRecord::defaults());
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/konfig.dat")));
    QVERIFY(!program.exists("konfig.dat"));
}

void DataFolderTest::folderThatCannotBeCreatedNamesTheWholePath()
{
    QTemporaryDir work;
    // An ordinary file in the middle of the path makes the creation of plik/orbika fail whatever
    // the permissions are.
    QFile blocker(work.path() + QStringLiteral("/plik"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A parent that is a file: no account, root included, can create the folder.
    const QString folder = work.path() + QStringLiteral("/plik/orbika");
    // Outside the try block on purpose: choosing the folder is expected to succeed, and the error
    // comes only when something is saved there.
    DataFolder::choose(folder);
    try {
        SettingsFile::create(SettingsRecord::defaults());
        // QFAIL records the failure and returns from the test; it throws nothing that the handler
        // below could take for the expected error.
        QFAIL("no error");
    } catch (const IoError& error) {
        // The error names the data file that was to be written, not the folder that could not be
        // made, and gives its whole path since the folder is not the program's own.
        QCOMPARE(error.file(), folder + QStringLiteral("/konfig.dat"));
        // Only the beginning is compared; the detail inside the parentheses is left open.
        QVERIFY2(error.reason().startsWith(QStringLiteral("Nie można utworzyć folderu danych (")), qPrintable(error.reason()));
    }
    // The failed attempt must not have replaced the file that stood in the way.
    QVERIFY(QFileInfo(blocker.fileName()).isFile());
}

void DataFolderTest::failedWriteInTheDataFolderNamesTheWholePath()
{
    QTemporaryDir work;
    DataFolder::choose(work.path());
    // A folder under the data file's name makes writing the file fail even for root, which a
    // read-only mode would not.
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("wyniki.dat")));
    try {
        ResultsFile::AddUser(QStringLiteral("Ola"));
        QFAIL("no error");
    } catch (const IoError& error) {
        QCOMPARE(error.file(), work.path() + QStringLiteral("/wyniki.dat"));
        QVERIFY(error.message().contains(QStringLiteral("Plik: ") + work.path() + QStringLiteral("/wyniki.dat")));
    }
}

// The order of the expected list is the order of precedence: the account's file first, then the
// system folders as they are listed.
void DataFolderTest::confFiles_data()
{
    QTest::addColumn<QString>("xdgConfigHome");
    QTest::addColumn<QString>("xdgConfigDirs");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("nothing set: ~/.config, then /etc/xdg")
        << "" << "" << QStringList{"/home/ola/.config/orbika/orbika.conf", "/etc/xdg/orbika/orbika.conf"};
    // The trailing separator of /opt/b/ is dropped, so the path does not get a double slash.
    QTest::newRow("both set, several system folders in order")
        << "/srv/konf" << "/opt/a:/opt/b/"
        << QStringList{"/srv/konf/orbika/orbika.conf", "/opt/a/orbika/orbika.conf", "/opt/b/orbika/orbika.conf"};
    QTest::newRow("relative entries are ignored")
        << "konf" << "wzgl:/opt/a" << QStringList{"/home/ola/.config/orbika/orbika.conf", "/opt/a/orbika/orbika.conf"};
    // Once the relative entry is dropped nothing is left of the list, and that is treated like a
    // list that was never set.
    QTest::newRow("only relative system folders: /etc/xdg")
        << "/srv/konf" << "wzgl" << QStringList{"/srv/konf/orbika/orbika.conf", "/etc/xdg/orbika/orbika.conf"};
}

void DataFolderTest::confFiles()
{
    QFETCH(QString, xdgConfigHome);
    QFETCH(QString, xdgConfigDirs);
    QFETCH(QStringList, expected);
    // The home folder is fixed, so an empty or relative first argument gives /home/ola/.config in
    // the expected paths.
    QCOMPARE(ConfFile::paths(xdgConfigHome, QStringLiteral("/home/ola"), xdgConfigDirs), expected);
}

// Each row is a whole conf text from which the key "folder" of section "data" is read. No row has
// "-" as a real value, so it can stand for a missing key.
void DataFolderTest::confValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // "-" when not found
    QTest::newRow("plain") << "[data]\nfolder=/srv/orbika\n" << "/srv/orbika";
    QTest::newRow("spaces around everything, Polish letters inside")
        << "  [ data ]  \n  folder   =   /srv/Pracownia źdźbło 3b  \n" << "/srv/Pracownia źdźbło 3b";
    // Blanks outside the quotes are trimmed and the quotes removed, but what they enclose is kept:
    // the result begins and ends with a space.
    QTest::newRow("quotes keep the spaces at the ends") << "[data]\nfolder = \" /srv/a b \"\n" << " /srv/a b ";
    QTest::newRow("no escapes: backslashes, commas and # stay")
        << "[data]\nfolder = /srv/a\\b,c#d\n" << "/srv/a\\b,c#d";
    QTest::newRow("CRLF lines") << "[data]\r\nfolder = /srv/orbika\r\n" << "/srv/orbika";
    QTest::newRow("comments are skipped") << "# folder = /nie\n[data]\n; folder = /nie\nfolder = /tak\n" << "/tak";
    QTest::newRow("the key of another section is not taken")
        << "[class]\nfolder = /nie\nserver = x\n[data]\nserver = y\n" << "-";
    QTest::newRow("a key before any section is not taken") << "folder = /nie\n[data]\n" << "-";
    QTest::newRow("a longer key is another key") << "[data]\nfolders = /nie\n" << "-";
    QTest::newRow("names are matched exactly") << "[Data]\nFolder = /nie\n" << "-";
    // A section that appears again continues the earlier one, so the later assignment replaces /a
    // with /b.
    QTest::newRow("the last of two wins") << "[data]\nfolder = /a\n[data]\nfolder = /b\n" << "/b";
    // The parser reports an empty value as found; it is the choice at the start that later passes
    // over it, as a row of startChoice shows.
    QTest::newRow("an empty value is a value") << "[data]\nfolder =\n" << "";
    QTest::newRow("a line without = is passed over") << "[data]\nfolder\nfolder = /tak\n" << "/tak";
}

void DataFolderTest::confValue()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // A missing key becomes "-" while an empty value stays "", so the comparison tells the two
    // apart.
    const std::optional<QString> value = ConfFile::valueIn(text, u"data", u"folder");
    QCOMPARE(value.value_or(QStringLiteral("-")), expected);
}

void DataFolderTest::startChoice_data()
{
    // @ stands for a fresh folder holding "Pracownia źdźbło 3b/" and "plik".
    QTest::addColumn<QString>("userConf");   // "" none, "<folder>" a folder in its place
    QTest::addColumn<QString>("systemConf"); // "" none
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("folder");     // the data folder chosen, "" the default
    QTest::addColumn<QString>("namedBy");    // "user", "system", "command line", "" the default
    QTest::addColumn<QString>("problem");    // a part of the message, "" none

    // The @ stays in the row and is replaced only in startChoice(), because the temporary folder
    // does not exist yet when the rows are built.
    const QString polish = QStringLiteral("[data]\nfolder = @/Pracownia źdźbło 3b\n");
    QTest::newRow("the conf names a folder with Polish letters and spaces")
        << "" << polish << "" << "@/Pracownia źdźbło 3b" << "system" << "";
    QTest::newRow("the account's conf before the computer's")
        << "[data]\nfolder = @\n" << polish << "" << "@" << "user" << "";
    QTest::newRow("the account's conf without the key: the computer's")
        << "[class]\nserver = x\n" << polish << "" << "@/Pracownia źdźbło 3b" << "system" << "";
    // A folder stands where the file should be, so it cannot be read as a file under any account;
    // the search goes on to the computer's conf.
    QTest::newRow("an unreadable conf changes nothing")
        << "<folder>" << polish << "" << "@/Pracownia źdźbło 3b" << "system" << "";
    QTest::newRow("no conf: the default") << "" << "" << "" << "" << "" << "";
    QTest::newRow("an empty value changes nothing") << "[data]\nfolder =\n" << "" << "" << "" << "" << "";
    // @/inny does not exist and that is no problem: a folder from the command line may be created
    // later, while one named by a conf must already be there.
    QTest::newRow("--data-dir wins over the conf")
        << "" << polish << "@/inny" << "@/inny" << "command line" << "";
    // A bad command line does not fall back to the conf: the system conf names a usable folder
    // here, yet the default stays in force and the message is returned.
    QTest::newRow("--data-dir naming a file")
        << "" << polish << "@/plik" << "" << "" << "„@/plik” (--data-dir) nie jest folderem.";
    QTest::newRow("the conf's folder does not exist: not created")
        << "" << "[data]\nfolder = @/brak\n" << "" << "" << ""
        << "Folder danych „@/brak”, wskazany w @/system/orbika/orbika.conf (sekcja [data], klucz folder), "
           "nie istnieje.";
    QTest::newRow("the conf's folder is a file")
        << "[data]\nfolder = @/plik\n" << "" << "" << "" << ""
        << "„@/plik”, wskazany w @/user/orbika/orbika.conf (sekcja [data], klucz folder), nie jest folderem.";
    // The relative path is quoted as written and not resolved. The expected text stops before the
    // conf's path, as only the beginning of the message is compared.
    QTest::newRow("the conf's folder is relative")
        << "[data]\nfolder = dane\n" << "" << "" << "" << "" << "Folder danych „dane”, wskazany w";
}

void DataFolderTest::startChoice()
{
    QFETCH(QString, userConf);
    QFETCH(QString, systemConf);
    QFETCH(QString, commandLine);
    QFETCH(QString, folder);
    QFETCH(QString, namedBy);
    QFETCH(QString, problem);

    // The fixture is complete before chooseAtStart() runs: the folder and the file the rows refer
    // to, then the conf files, then the environment for the default.
    QTemporaryDir work;
    const QString w = work.path();
    QVERIFY(QDir(w).mkdir(QStringLiteral("Pracownia źdźbło 3b")));
    writeFile(w + QStringLiteral("/plik"), "x");
    const QString userFile = w + QStringLiteral("/user/orbika/orbika.conf");
    const QString systemFile = w + QStringLiteral("/system/orbika/orbika.conf");
    // mkpath makes a folder named orbika.conf, the unreadable conf of the rows. An empty column
    // creates nothing, so the file is missing.
    if (userConf == QLatin1String("<folder>"))
        QVERIFY(QDir().mkpath(userFile));
    else if (!userConf.isEmpty())
        writeFile(userFile, at(userConf, w).toUtf8());
    if (!systemConf.isEmpty())
        writeFile(systemFile, at(systemConf, w).toUtf8());
    // The folder konto is never made, so a default of konto/orbika also shows that the default
    // need not exist when it is chosen.
    qputenv("XDG_DATA_HOME", QFile::encodeName(w + QStringLiteral("/konto")));
    // The search folders are passed in, so a conf that belongs to the machine running the tests
    // cannot affect the result.
    const QStringList files = ConfFile::paths(w + QStringLiteral("/user"), QDir::homePath(), w + QStringLiteral("/system"));
    QCOMPARE(files, (QStringList{userFile, systemFile}));

    // Taken after the fixture is complete and compared at the end, so only what the choice itself
    // creates at the top level would differ.
    const QStringList before = QDir(w).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString told = DataFolder::chooseAtStart(at(commandLine, w), files);
    // The empty case needs its own branch: any message starts with an empty string, so
    // startsWith() would accept an unexpected error.
    if (problem.isEmpty())
        QCOMPARE(told, QString());
    else
        QVERIFY2(told.startsWith(at(problem, w)), qPrintable(told));
    QCOMPARE(DataFolder::path(), folder.isEmpty() ? w + QStringLiteral("/konto/orbika") : at(folder, w));
    // Both confs give the same source, Conf; which of the two was used is told only by confFile(),
    // compared below.
    const QHash<QString, DataFolder::Source> sources{{"", DataFolder::Source::Default},
                                                     {"command line", DataFolder::Source::CommandLine},
                                                     {"user", DataFolder::Source::Conf},
                                                     {"system", DataFolder::Source::Conf}};
    QCOMPARE(DataFolder::source(), sources.value(namedBy));
    QCOMPARE(DataFolder::confFile(), namedBy == "user" ? userFile : namedBy == "system" ? systemFile : QString());
    // Choosing creates nothing.
    QCOMPARE(QDir(w).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void DataFolderTest::folderMadeInAGroupFolder_data()
{
    QTest::addColumn<int>("parentMode");
    QTest::addColumn<int>("expected");
    // Under umask 022 the kernel alone gives 2755 in a setgid parent: the
    // group could not write.
    QTest::newRow("setgid group folder 2775") << 02775 << 02775;
    // Others have no rights in this parent and must get none in the new folders, so a fixed 2775
    // would fail this row.
    QTest::newRow("setgid group folder 2770") << 02770 << 02770;
    QTest::newRow("private folder 0755: the umask decides") << 0755 << 0755;
    // The group's write bit on the parent is not enough: 0777 under umask 022 gives 0755, and only
    // setgid marks a folder as shared.
    QTest::newRow("group-writable folder without setgid: the umask decides") << 0775 << 0755;
}

// `--data-dir /srv/orbika/klasa/3b` on the teacher's first start, with
// /srv/orbika the group's setgid folder: every level made gets the group's
// rights, whatever the teacher's umask.
void DataFolderTest::folderMadeInAGroupFolder()
{
    QFETCH(int, parentMode);
    QFETCH(int, expected);
    QTemporaryDir work;
    const QString parent = work.path() + QStringLiteral("/orbika");
    QVERIFY(QDir().mkdir(parent));
    // chmod is not subject to the umask, unlike the mode given when a folder is made, so the
    // parent gets exactly the row's bits.
    QVERIFY(::chmod(QFile::encodeName(parent).constData(), mode_t(parentMode)) == 0);
    // The system may drop setgid without an error when the folder's group is not one of the
    // account's; this stops the test before it blames the code under test.
    QCOMPARE(int(modeOf(parent)), parentMode);

    // The umask holds for the whole process, so it is put back right after the save and before the
    // checks, which may leave the test early.
    const mode_t umaskBefore = ::umask(022);
    DataFolder::choose(parent + QStringLiteral("/klasa/3b"));
    SettingsFile::create(SettingsRecord::defaults());
    ::umask(umaskBefore);

    // Both new levels are checked, since rights set on the last folder alone would leave klasa
    // closed to the group.
    for (const QString& made : {parent + QStringLiteral("/klasa"), parent + QStringLiteral("/klasa/3b")}) {
        QCOMPARE(int(modeOf(made)), expected);
        // With setgid the group is inherited from the parent; without it both folders simply have
        // the group of the process that made them.
        QCOMPARE(groupOf(made), groupOf(parent));
    }
    QVERIFY(QFileInfo::exists(parent + QStringLiteral("/klasa/3b/konfig.dat")));
}

// --check-data-dir's report on a classroom folder named by a conf.
void DataFolderTest::checkReport()
{
    QTemporaryDir work;
    const QString folder = work.path() + QStringLiteral("/Pracownia 3b");
    const QString conf = work.path() + QStringLiteral("/orbika/orbika.conf");
    QVERIFY(QDir().mkdir(folder));
    // Set explicitly, as here and for konfig.dat below the modes after creation would depend on
    // the umask of whoever runs the tests.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    writeFile(conf, QStringLiteral("[data]\nfolder = %1\n").arg(folder).toUtf8());
    // The choice has to be made before the report, which describes the folder in force and the
    // conf that named it. The empty result means the folder was accepted.
    QCOMPARE(DataFolder::chooseAtStart({}, {conf}), QString());
    writeFile(folder + QStringLiteral("/konfig.dat"), SettingsRecord::defaults().bytes());
    QVERIFY(::chmod(QFile::encodeName(folder + QStringLiteral("/konfig.dat")).constData(), 0644) == 0);

    // An empty argument says that the start had no objection, so the folder itself is examined.
    DataFolderCheck::Report report = DataFolderCheck::run({});
    // Warnings about the group do not make the report fail: ok stays true while this account can
    // work in the folder.
    QVERIFY2(report.ok, qPrintable(report.text));
    for (const QString& line : {QStringLiteral("Folder danych: ") + folder,
                                QStringLiteral("Wskazany przez: ") + conf + QStringLiteral(" (sekcja [data], klucz folder)"),
                                QStringLiteral("Uprawnienia: 0755 (rwxr-xr-x)"),
                                QStringLiteral("może w nim zapisywać: tak"),
                                QStringLiteral("konfig.dat: grupa "),
                                QStringLiteral("0644 (rw-r--r--) — grupa nie może go zapisywać"),
                                QStringLiteral("Uwaga: folder nie ma bitu setgid (chmod g+s)"),
                                QStringLiteral("Uwaga: grupa folderu nie może w nim zapisywać (chmod g+w).")})
        QVERIFY2(report.text.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + report.text));

    // Set up as the README says: nothing to warn about.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 02775) == 0);
    // 0664 adds the group's write bit that 0644 lacked; together with the folder's 2775 this
    // removes the cause of each warning listed above.
    QVERIFY(::chmod(QFile::encodeName(folder + QStringLiteral("/konfig.dat")).constData(), 0664) == 0);
    report = DataFolderCheck::run({});
    QVERIFY2(report.ok, qPrintable(report.text));
    // The s in the group's place shows setgid together with the right to enter; 0775 would read
    // rwxrwxr-x.
    QVERIFY2(report.text.contains(QStringLiteral("Uprawnienia: 2775 (rwxrwsr-x)")), qPrintable(report.text));
    QVERIFY2(!report.text.contains(QStringLiteral("Uwaga")), qPrintable(report.text));
    QVERIFY2(!report.text.contains(QStringLiteral("nie może")), qPrintable(report.text));

    // A data file that is not a file: this account cannot work here.
    QVERIFY(QDir(folder).mkdir(QStringLiteral("wyniki.dat")));
    // The choice is still in force, so the same folder is examined again, now with a folder in the
    // place of wyniki.dat.
    report = DataFolderCheck::run({});
    QVERIFY(!report.ok);
    QVERIFY2(report.text.contains(QStringLiteral("wyniki.dat: grupa ")), qPrintable(report.text));
    QVERIFY2(report.text.contains(QStringLiteral("to nie jest zwykły plik")), qPrintable(report.text));

    // The start refused the folder: the report is the reason.
    report = DataFolderCheck::run(QStringLiteral("Folder danych „/brak” nie istnieje."));
    // A message from the start makes the report fail without looking at the folder: the text below
    // is that message and a line break, nothing more.
    QVERIFY(!report.ok);
    QCOMPARE(report.text, QStringLiteral("Folder danych „/brak” nie istnieje.\n"));
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc file is included after
// it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(DataFolderTest)
#include "tst_datafolder.moc"
