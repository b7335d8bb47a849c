// A classmate who shares the classroom's folder plants something in the place
// of one of the course's files: a link to a file in the learner's private
// home (existing or missing), a FIFO, a link to /dev/zero, a hard link to a
// file of their own, a sparse file of 2 GB. Then the learner works through a
// whole session. Whatever was planted, the learner's own files stay byte for
// byte as they were, nothing appears outside the folder, no step waits longer
// than the 5 s a copy waits for a lock, the course does not crash, and every
// error box names the planted file; the steps that do not need it still work.
// The teacher's backups beside the data files survive the session.
// Both run as real accounts (setpriv), so the test needs root.

#include "robust/accounts.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Runs `command` as `account`; its standard output, empty when it failed.
QByteArray runAs(const Accounts::Account& account, const QStringList& command, bool* finished = nullptr)
{
    QStringList launch = Accounts::as(account, command);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(launch.takeFirst(), launch);
    // Far longer than a session takes; a step stuck on a FIFO would never end.
    const bool ended = process.waitForFinished(60000);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    if (finished)
        *finished = ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return process.readAllStandardOutput();
}

const QStringList kSteps{"start", "list", "add", "login", "record", "clear", "delete", "apply", "cancel"};

} // namespace

class ClassroomTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void plantedByAClassmate_data();
    void plantedByAClassmate();
};

void ClassroomTest::initTestCase()
{
    if (const QString why = Accounts::unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
}

void ClassroomTest::plantedByAClassmate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("plant");
    QTest::addColumn<bool>("refused");

    // What the classmate's shell does in the folder, in place of NAME; HOME is
    // the learner's home. The classmate owns "notes" in the folder.
    const struct {
        const char* what;
        const char* script;
    } plants[] = {
        {"a link to a private file", "ln -s \"$HOME/private\" \"$NAME\""},
        {"a link to a missing file in the private home", "ln -s \"$HOME/missing\" \"$NAME\""},
        {"a FIFO", "mkfifo \"$NAME\""},
        {"a link to /dev/zero", "ln -s /dev/zero \"$NAME\""},
        {"a hard link to a file of the classmate", "ln notes \"$NAME\""},
        {"a sparse file of 2 GB", "truncate -s 2G \"$NAME\""},
    };
    const struct {
        const char* name;
        bool refusedUnlessSparse; // the course must not use it, so some step says so
        bool sparseRefused;
    } names[] = {
        {"konfig.dat", true, true},
        {"wyniki.dat", true, true},
        // A lock file's bytes are never read: a large one does no harm.
        {"konfig.dat.lock", true, false},
        {"wyniki.dat.lock", true, false},
        // Left-overs of a writer that died: the course removes the name.
        {"wyniki.tmp", false, false},
        {".wyniki.dat.orbika-Plant1", false, false},
        {".konfig.dat.orbika-Plant1", false, false},
    };
    for (const auto& n : names)
        for (const auto& p : plants) {
            const bool sparse = QByteArray(p.what).contains("sparse");
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(n.name), QLatin1String(p.what))))
                << QString::fromLatin1(n.name) << QString::fromLatin1(p.script)
                << (sparse ? n.sparseRefused : n.refusedUnlessSparse);
        }
}

void ClassroomTest::plantedByAClassmate()
{
    QFETCH(QString, name);
    QFETCH(QString, plant);
    QFETCH(bool, refused);

    const Accounts::Place place;
    QVERIFY(place.isValid());
    const QString home = place.folder(QStringLiteral("home"), Accounts::kLearner.uid, Accounts::kLearner.gid, 0700);
    const QString shared = place.folder(QStringLiteral("shared"), 0, Accounts::kClassGroup, 02775);
    QVERIFY(!home.isEmpty() && !shared.isEmpty());
    const QString secret = home + QStringLiteral("/private");
    {
        QFile file(secret);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the learner's own notes\n");
    }
    QCOMPARE(::chown(QFile::encodeName(secret).constData(), Accounts::kLearner.uid, Accounts::kLearner.gid), 0);

    // The learner's first session makes the files; every step works.
    const QStringList learner{QStringLiteral(ORBIKA_CLASSROOM_LEARNER), shared};
    bool finished = false;
    const QByteArray first = runAs(Accounts::kLearner, learner, &finished);
    QVERIFY(finished);
    QCOMPARE(first.count("done "), kSteps.size());

    const QString script = QStringLiteral("cd \"$0\" && echo mine > notes && rm -f \"$NAME\" && ") + plant;
    bool planted = false;
    runAs(Accounts::kClassmate,
          {QStringLiteral("/usr/bin/env"), QStringLiteral("HOME=") + home, QStringLiteral("NAME=") + name,
           QStringLiteral("/bin/sh"), QStringLiteral("-c"), script, shared},
          &planted);
    QVERIFY(planted);
    const QByteArray secretBefore = contentOf(secret);
    const QStringList homeBefore = entries(home);
    // The teacher's backups beside the files.
    const QStringList backups{QStringLiteral("wyniki.dat.201224"), QStringLiteral("wyniki.dat.backup")};
    for (const QString& backup : backups) {
        QFile file(shared + QLatin1Char('/') + backup);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(backup.toUtf8());
    }

    const QByteArray session = runAs(Accounts::kLearner, learner, &finished);
    QVERIFY2(finished, session.constData());
    const QList<QByteArray> lines = session.trimmed().split('\n');
    QCOMPARE(lines.size(), kSteps.size());
    int errors = 0;
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw);
        const QStringList words = line.section(u'|', 0, 0).split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(words.size() == 3 && words[2].toInt() < 5000, qPrintable(line));
        if (words[0] == u"error") {
            ++errors;
            QVERIFY2(line.contains(QStringLiteral("Plik: %1 ").arg(name)), qPrintable(line));
        }
    }
    if (refused)
        QVERIFY2(errors > 0, session.constData());
    else
        QVERIFY2(errors == 0, session.constData());
    if (!refused && !name.endsWith(QLatin1String(".lock")))
        QVERIFY2(!QFileInfo::exists(shared + QLatin1Char('/') + name) &&
                     !QFileInfo(shared + QLatin1Char('/') + name).isSymLink(),
                 "the left-over was not removed");

    for (const QString& backup : backups)
        QCOMPARE(contentOf(shared + QLatin1Char('/') + backup), backup.toUtf8());
    QCOMPARE(contentOf(secret), secretBefore);
    QCOMPARE(entries(home), homeBefore);
    QCOMPARE(contentOf(shared + QStringLiteral("/notes")), QByteArray("mine\n"));
}

QTEST_GUILESS_MAIN(ClassroomTest)
#include "tst_classroom.moc"
