// The Debian package as an account meets it: the package built by the
// README's command, unpacked into a temporary root (the machine is left as it
// was), started from there under Xvfb by unprivileged accounts with real input.
// The unpacked tree belongs to the first account, so a course that wrote
// beside its program could do so; every test checks that nothing changed there.

#include "harness.h"

#include "app/menulayout.h"
#include "common/binrecord.h"
#include "common/datafolder.h"
#include "engine/exerciselayout.h"
#include "results/messagelayout.h"
#include "results/resultsfile.h"
#include "settings/settingsrecord.h"

#include <QDirIterator>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace e2e;

namespace {

// Serves both as a uid and as the gid of every account here. Since the second account runs in this
// group too, a folder writable by the group is open to both.
constexpr int kNobody = 65534;
// A bare number is enough: chown and setpriv take numeric ids, so the uid needs no entry in the
// password file.
constexpr int kSecondAccount = 65533;
// Size in bytes of a wyniki.dat that holds one user. The shared-folder test uses it to show that
// the second account's run went into the same record.
constexpr int kUserRecord = 4524;

// True only for a program that started, ended by itself within 60 seconds and returned 0. A crash,
// a timeout and a missing program all give false, with no word on which it was.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Goes through the chown command because the system call has no recursive form. For example uid
// 65533 and gid 65534 become the argument "65533:65534".
bool chown(const QString& path, int uid, int gid, bool recursive = false)
{
    QStringList arguments;
    if (recursive)
        arguments << QStringLiteral("-R");
    return run(QStringLiteral("chown"), arguments << QStringLiteral("%1:%2").arg(uid).arg(gid) << path);
}

// A missing or unreadable file gives an empty array, the same as an empty file, so the tests can
// poll a path before the course has created it.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry of a tree with its size, time and permissions.
QStringList snapshot(const QString& root)
{
    QStringList entries;
    // Hidden and System bring in dot files and dangling links. Folders are listed as well, and
    // their modification time changes when something inside is created or removed. Links are not
    // followed, so the walk stays within the tree.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << QStringLiteral("%1 %2 %3 %4")
                       .arg(info.filePath().mid(root.size()))
                       .arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch())
                       .arg(int(info.permissions()), 0, 16);
    }
    // The iterator promises no order; sorting lets two snapshots be compared with a plain !=.
    entries.sort();
    return entries;
}

// Status text of exercise `n` of the first user of a results file.
QString entryStatus(const QByteArray& results, int n)
{
    // `n` counts from 1 and entries lie 180 bytes apart, with the status 99 bytes into each:
    // exercise 1 is read at 99, exercise 2 at 279.
    return Record::readShortString(results, (n - 1) * 180 + 99, 45);
}

} // namespace

// Each test builds a Launch with account(), brings the course to its menu with toMenu(), and then
// plays runs and answers windows through the other helpers. A failed QVERIFY in a helper returns
// from that helper alone, so a test has to ask QTest::currentTestFailed() before it uses what the
// helper should have prepared. All tests share one display and one unpacked tree.
class Installed : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls this after every test function, also after one that failed.
    void cleanup();
    void accountKeepsItsDataInItsOwnFolder();
    void twoAccountsShareADataDir();
    void dataFolderThatCannotBeCreatedGivesTheErrorBox();
    void readOnlyDataFolderGivesTheErrorBoxAndKeepsItsFiles();

private:
    // A launch of the unpacked program by the account `uid` (group `gid`)
    // with its home in `home`; an empty `xdgDataHome` leaves the variable unset.
    Launch account(int uid, int gid, const QString& home, const QString& xdgDataHome = {},
                   const QStringList& arguments = {}) const;
    // A home folder owned by the account.
    std::unique_ptr<QTemporaryDir> homeOf(int uid) const;
    // On failure the returned window is empty; check currentTestFailed() before clicking in it.
    Window toMenu(Course& course, const QString& step);
    // Opens lesson 1, `line`, starts it and ends it: by Escape after a few keys
    // (interrupted), or by 150 wrong keys (finished).
    void runExercise(Course& course, const Window& menu, int line, bool finish, const QString& step);
    void acknowledge(Course& course, const QString& step);
    // Waits for the error box of the course and closes it; the line the
    // course printed with it, or nothing when no box came.
    QString errorBoxText(Course& course, const QString& step);

    XServer x_;
    QTemporaryDir root_;
    QString program_;
    // What the tree looked like when last accepted; cleanup() compares against it.
    QStringList tree_;
};

void Installed::initTestCase()
{
    // Both chown to a foreign uid and setpriv's change of account need root. A skip here skips
    // every test of the class.
    if (::geteuid() != 0)
        QSKIP("running as other accounts needs root");
    for (const char* tool : {"Xvfb", "xdotool", "setxkbmap", "import", "setpriv", "dpkg-deb"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    const QString deb = QStringLiteral(ORBIKA_DEB);
    QVERIFY2(QFileInfo::exists(deb), qPrintable(deb + QStringLiteral(" was not built")));
    // -x only extracts the files: nothing is registered with the package system and no maintainer
    // script runs.
    QVERIFY(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root_.path()}));
    // QTemporaryDir creates its folder as 0700, which would keep the second account from reaching
    // the program.
    QVERIFY(::chmod(QFile::encodeName(root_.path()).constData(), 0755) == 0);
    QVERIFY(chown(root_.path(), kNobody, kNobody, true));
    program_ = root_.path() + QStringLiteral("/usr/bin/orbika");
    QVERIFY2(QFileInfo(program_).isSymLink(), "/usr/bin/orbika is not a link to the program");
    // Has to follow the unpacking and the changes of owner and mode, and precede the first start
    // of a course, so that a later difference comes from a run.
    tree_ = snapshot(root_.path());
    QVERIFY2(x_.start(), "Xvfb did not start");
}

void Installed::cleanup()
{
    const QStringList now = snapshot(root_.path());
    if (now != tree_) {
        QStringList changed;
        // Lists entries that are new or whose size, time or permissions differ. A deleted entry is
        // not named itself; its parent folder shows up through its changed time.
        for (const QString& entry : now)
            if (!tree_.contains(entry))
                changed << entry;
        // The baseline moves on before QFAIL returns, so one test's stray write is not reported
        // again by each test after it.
        tree_ = now;
        QFAIL(qPrintable(QStringLiteral("written under the unpacked tree: ") + changed.join(QStringLiteral(", "))));
    }
}

Launch Installed::account(int uid, int gid, const QString& home, const QString& xdgDataHome,
                          const QStringList& arguments) const
{
    Launch launch;
    launch.program = program_;
    launch.arguments = arguments;
    // Root's supplementary groups are dropped as well; otherwise the program would keep access
    // through them and the permission tests would prove nothing.
    launch.runAs = {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(gid),
                    QStringLiteral("--clear-groups")};
    launch.environment.insert(QStringLiteral("HOME"), home);
    launch.environment.insert(QStringLiteral("XDG_DATA_HOME"), xdgDataHome);
    // The inherited runtime folder belongs to whoever runs the tests, not to `uid`, so the
    // variable is removed.
    launch.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());
    return launch;
}

// The folder keeps QTemporaryDir's 0700, so apart from root only `uid` can enter it. It is deleted
// with the returned object, which therefore has to outlive the course; null means the change of
// owner failed.
std::unique_ptr<QTemporaryDir> Installed::homeOf(int uid) const
{
    auto home = std::make_unique<QTemporaryDir>();
    if (!chown(home->path(), uid, kNobody))
        return nullptr;
    return home;
}

Window Installed::toMenu(Course& course, const QString& step)
{
    // QVERIFY2 expands to a plain `return;`, which does not compile in a function that returns a
    // Window. The lambda takes that return, and the check below turns it into an empty result.
    [&] {
        QVERIFY2(course.start(), "the course did not start");
        QVERIFY2(course.waitForWindow(1280, 1024), "no intro window");
        course.moveTo(*course.window(1280, 1024), {640, 512});
        course.key(QStringLiteral("space"));
        QVERIFY2(course.waitForWindow(MenuLayout::kWidth, MenuLayout::kHeight), "the key did not lead to the main menu");
    }();
    if (QTest::currentTestFailed())
        return {};
    course.screenshot(step + QStringLiteral("-menu"));
    return *course.window(MenuLayout::kWidth, MenuLayout::kHeight);
}

// The letter keys' outlines: the targets of lesson 1's lines.
constexpr std::initializer_list<int> kLetterKeys{24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 36, 37, 38, 39, 40,
                                                 41, 42, 43, 44, 45, 49, 50, 51, 52, 53, 54, 55};

void Installed::runExercise(Course& course, const Window& menu, int line, bool finish, const QString& step)
{
    course.clickCentre(menu, MenuLayout::kItems[MenuLayout::lessonItem(1)].spot.rect);
    course.clickCentre(menu, MenuLayout::line(line - 1));
    QVERIFY2(course.waitForWindow(ExerciseLayout::kWidth, ExerciseLayout::kHeight), "no exercise screen");
    const Window exercise = *course.window(ExerciseLayout::kWidth, ExerciseLayout::kHeight);
    course.clickCentre(exercise, ExerciseLayout::kStartStop.rect);
    course.moveTo(exercise, {300, 300});
    // The run has started once its first target is outlined.
    QVERIFY2(waitForOneOutline(course, exercise, kLetterKeys, step + QStringLiteral("-exercise")) > 0,
             "the run did not start");
    // Neither branch waits for what follows: the caller goes on with acknowledge() when the result
    // can be stored, or with errorBoxText() when it cannot.
    if (finish) {
        course.keys(QStringLiteral("q"), 150);
    } else {
        course.keys(QStringLiteral("f"), 20);
        course.key(QStringLiteral("Escape"));
    }
}

// Callers read wyniki.dat straight after this without polling, so they count on the run being
// recorded by the time the message window has closed.
void Installed::acknowledge(Course& course, const QString& step)
{
    QVERIFY2(course.waitForWindow(MessageLayout::kWidth, MessageLayout::kHeight), "no message window");
    const Window message = *course.window(MessageLayout::kWidth, MessageLayout::kHeight);
    course.screenshot(step + QStringLiteral("-message"));
    course.clickCentre(message, MessageLayout::kOk.rect);
    QVERIFY2(course.waitForNoWindow(MessageLayout::kWidth, MessageLayout::kHeight), "OK did not close the message window");
}

QString Installed::errorBoxText(Course& course, const QString& step)
{
    std::optional<Window> box;
    // The box is recognised by the start of its title, as its size depends on the text. The wait's
    // own result is ignored because `box` stays empty on a timeout.
    waitFor([&] {
        for (const Window& w : course.windows())
            if (course.title(w).startsWith(QStringLiteral("Błąd")))
                box = w;
        return box.has_value();
    });
    if (!box) {
        course.screenshot(step + QStringLiteral("-no-error-box"));
        return {};
    }
    course.screenshot(step + QStringLiteral("-error-box"));
    // The latest line: an earlier box printed its own.
    QString text;
    // The printed line comes through a pipe, apart from the window, and may arrive after the box
    // is visible. Section -1 is what follows the last heading, and the second section() cuts it at
    // the line's end.
    waitFor([&] {
        text = course.output().section(QStringLiteral("orbika: Błąd wejścia/wyjścia."), -1).section(QLatin1Char('\n'), 0, 0);
        return !text.isEmpty();
    });
    course.moveTo(*box, {box->geometry.width() / 2, box->geometry.height() / 2});
    course.key(QStringLiteral("Return"));
    // Waiting for this id to vanish keeps a second call from finding the same box again, which
    // matters where a test expects two boxes in a row.
    const QString id = box->id;
    waitFor([&] {
        for (const Window& w : course.windows())
            if (w.id == id)
                return false;
        return true;
    });
    return text;
}

void Installed::accountKeepsItsDataInItsOwnFolder()
{
    const auto home = homeOf(kNobody);
    QVERIFY(home);
    const QString data = home->path() + QStringLiteral("/.local/share/orbika");
    {
        // The inner scope ends this course before the next one starts on the same display.
        Course course(x_, account(kNobody, kNobody, home->path()));
        const Window menu = toMenu(course, QStringLiteral("installed-1"));
        if (QTest::currentTestFailed())
            return;
        // The first start wrote the default settings into ~/.local/share/orbika, created with its parents.
        QTRY_COMPARE_WITH_TIMEOUT(readFile(data + QStringLiteral("/konfig.dat")), SettingsRecord::defaults().bytes(), 30000);
        QCOMPARE(int(QFileInfo(data).ownerId()), kNobody);
        runExercise(course, menu, 1, true, QStringLiteral("installed-1"));
        acknowledge(course, QStringLiteral("installed-1"));
        const QByteArray results = readFile(data + QStringLiteral("/wyniki.dat"));
        QCOMPARE(results.size(), kUserRecord);
        QCOMPARE(entryStatus(results, 1), QStringLiteral("ćwiczenie zakończone"));
        QVERIFY(course.running());
    }
    // XDG_DATA_HOME, when set, is the base instead.
    QTemporaryDir xdg;
    // Without this the account could not enter the folder, which is root's and 0700. The "dane"
    // level below it is left for the course to create.
    QVERIFY(chown(xdg.path(), kNobody, kNobody));
    const QString elsewhere = xdg.path() + QStringLiteral("/dane/orbika");
    Course course(x_, account(kNobody, kNobody, home->path(), xdg.path() + QStringLiteral("/dane")));
    toMenu(course, QStringLiteral("installed-2"));
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(readFile(elsewhere + QStringLiteral("/konfig.dat")), SettingsRecord::defaults().bytes(), 30000);
    // No exercise was run in this second course, so only the settings may exist here; the results
    // from the first folder must not have been carried over.
    QVERIFY(!QFileInfo::exists(elsewhere + QStringLiteral("/wyniki.dat")));
}

void Installed::twoAccountsShareADataDir()
{
    // A classroom's folder: writable by the accounts' common group; files they
    // create are group-writable (umask 002), as a shared folder is set up.
    QTemporaryDir shared;
    QVERIFY(chown(shared.path(), 0, kNobody));
    // The setgid bit makes new entries inherit the folder's group, whichever account creates them.
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 02775) == 0);
    const QString data = shared.path() + QStringLiteral("/klasa 3b");
    // The umask belongs to the whole test process and is inherited by the courses it starts. The
    // guard puts it back on every way out, including the early returns.
    const mode_t previous = ::umask(002);
    const auto restore = qScopeGuard([previous] { ::umask(previous); });
    const auto homeA = homeOf(kNobody);
    const auto homeB = homeOf(kSecondAccount);
    QVERIFY(homeA && homeB);
    const QStringList arguments{QStringLiteral("--data-dir"), data};
    QByteArray settings;
    {
        Course first(x_, account(kNobody, kNobody, homeA->path(), {}, arguments));
        const Window menu = toMenu(first, QStringLiteral("shared-a"));
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(readFile(data + QStringLiteral("/konfig.dat")), SettingsRecord::defaults().bytes(), 30000);
        // Kept to show at the end that the second account's start left the settings byte for byte
        // as they were.
        settings = readFile(data + QStringLiteral("/konfig.dat"));
        runExercise(first, menu, 1, false, QStringLiteral("shared-a"));
        acknowledge(first, QStringLiteral("shared-a"));
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(entryStatus(readFile(data + QStringLiteral("/wyniki.dat")), 1), QStringLiteral("przerwane przez użytkownika"));
    {
        Course second(x_, account(kSecondAccount, kNobody, homeB->path(), {}, arguments));
        const Window menu = toMenu(second, QStringLiteral("shared-b"));
        if (QTest::currentTestFailed())
            return;
        // A different line from the first account's, so its result lands in entry 2 and entry 1
        // can show that the earlier run survived.
        runExercise(second, menu, 2, true, QStringLiteral("shared-b"));
        acknowledge(second, QStringLiteral("shared-b"));
        if (QTest::currentTestFailed())
            return;
        for (const Window& w : second.windows())
            QVERIFY2(!second.title(w).startsWith(QStringLiteral("Błąd")), "an error box for the second account");
    }
    // One file holds both accounts' runs; neither home got a data folder.
    const QByteArray results = readFile(data + QStringLiteral("/wyniki.dat"));
    QCOMPARE(results.size(), kUserRecord);
    QCOMPARE(entryStatus(results, 1), QStringLiteral("przerwane przez użytkownika"));
    QCOMPARE(entryStatus(results, 2), QStringLiteral("ćwiczenie zakończone"));
    QCOMPARE(readFile(data + QStringLiteral("/konfig.dat")), settings);
    QVERIFY(!QFileInfo::exists(homeA->path() + QStringLiteral("/.local/share/orbika")));
    QVERIFY(!QFileInfo::exists(homeB->path() + QStringLiteral("/.local/share/orbika")));
}

void Installed::dataFolderThatCannotBeCreatedGivesTheErrorBox()
{
    QTemporaryDir locked; // root's, 0700: the account cannot create anything in it
    // The account may now enter and list the folder but still not write to it, so the refusal
    // comes from creating "klasa" and not from reaching its parent.
    QVERIFY(::chmod(QFile::encodeName(locked.path()).constData(), 0755) == 0);
    const QString data = locked.path() + QStringLiteral("/klasa");
    const auto home = homeOf(kNobody);
    QVERIFY(home);
    Course course(x_, account(kNobody, kNobody, home->path(), {}, {QStringLiteral("--data-dir"), data}));
    toMenu(course, QStringLiteral("uncreatable"));
    if (QTest::currentTestFailed())
        return;
    const QString text = errorBoxText(course, QStringLiteral("uncreatable"));
    QVERIFY2(text.contains(QStringLiteral("Plik: ") + data + QStringLiteral("/konfig.dat")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Nie można utworzyć folderu danych (brak uprawnień).")), qPrintable(text));
    // Checked after the box was closed: the error must leave the course usable at its menu.
    QVERIFY2(course.window(MenuLayout::kWidth, MenuLayout::kHeight), "the main menu went away");
    QVERIFY(course.running());
    QVERIFY(!QFileInfo::exists(data));
}

void Installed::readOnlyDataFolderGivesTheErrorBoxAndKeepsItsFiles()
{
    // A folder the account may read but not write, holding a user's results.
    QTemporaryDir readOnly;
    // These calls run in the test process, as root, so both files exist and belong to root before
    // the account's course starts.
    DataFolder::choose(readOnly.path());
    SettingsFile::create(SettingsRecord::defaults());
    ResultsFile::CreateResultsFile();
    DataFolder::choose({});
    QVERIFY(::chmod(QFile::encodeName(readOnly.path()).constData(), 0755) == 0);
    const QByteArray settings = readFile(readOnly.path() + QStringLiteral("/konfig.dat"));
    const QByteArray results = readFile(readOnly.path() + QStringLiteral("/wyniki.dat"));
    QCOMPARE(results.size(), kUserRecord);

    const auto home = homeOf(kNobody);
    QVERIFY(home);
    Course course(x_, account(kNobody, kNobody, home->path(), {}, {QStringLiteral("--data-dir"), readOnly.path()}));
    const Window menu = toMenu(course, QStringLiteral("read-only"));
    if (QTest::currentTestFailed())
        return;
    // The menu's start writes konfig.dat, which a folder that takes no new
    // file refuses: no copy changes anything there.
    const QString atStart = errorBoxText(course, QStringLiteral("read-only-start"));
    QVERIFY2(atStart.contains(QStringLiteral("Plik: ") + readOnly.path() + QStringLiteral("/konfig.dat")),
             qPrintable(atStart));
    QVERIFY2(atStart.contains(QStringLiteral("(brak uprawnień)")), qPrintable(atStart));
    // An exercise still runs; its result cannot be recorded.
    runExercise(course, menu, 1, false, QStringLiteral("read-only"));
    // Here the error box is awaited after the run instead of the message window. The start's box
    // was closed above, so this one is new.
    const QString atRecording = errorBoxText(course, QStringLiteral("read-only-recording"));
    QVERIFY2(atRecording.contains(QStringLiteral("Plik: ") + readOnly.path() + QStringLiteral("/wyniki.dat")),
             qPrintable(atRecording));
    QVERIFY2(atRecording.contains(QStringLiteral("nie przyjmuje nowych plików")), qPrintable(atRecording));
    QVERIFY(course.running());
    QCOMPARE(readFile(readOnly.path() + QStringLiteral("/konfig.dat")), settings);
    QCOMPARE(readFile(readOnly.path() + QStringLiteral("/wyniki.dat")), results);
    // entryList() sorts by name, so the exact comparison also shows that no temporary or backup
    // file with a visible name was left behind.
    QCOMPARE(QDir(readOnly.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             (QStringList{QStringLiteral("konfig.dat"), QStringLiteral("wyniki.dat")}));
}

// The test process itself opens no window and needs no display; the X server is one that it starts
// for the courses.
QTEST_GUILESS_MAIN(Installed)
#include "tst_installed.moc"
