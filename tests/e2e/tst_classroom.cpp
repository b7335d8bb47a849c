// The course with a class server, run as a learner runs it (real X server,
// real key events) against a throw-away PostgreSQL cluster: a finished run
// lands on the server with its values; with the server gone and a listener
// that never answers in its place, the next run ends and shows its message
// before the send has even failed, and the exercise screen says the results
// will be sent later; at the next start with the server back, both runs are
// there, each once, and the outbox is empty.

#include "harness.h"
#include "support/pgcluster.h"

#include "common/binrecord.h"
#include "engine/exerciselayout.h"
#include "results/classoutbox.h"
#include "results/classrun.h"

#include <QStandardPaths>
#include <QtTest>

#include <unistd.h>

using namespace e2e;

namespace {

constexpr QSize kMenu{768, 536};
constexpr QSize kExercise{771, 540};
constexpr QSize kMessage{500, 191};
constexpr QRect kLesson1{28, 225, 197, 25};
constexpr QRect kSubmenuLine1{448, 144, 225, 17};
constexpr QRect kOk{182, 145, 154, 29};
const QString kNotice = QStringLiteral("wyniki zostaną wysłane później");

} // namespace

class Classroom : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void runsReachTheServerAndWaitWhileItIsDown();

private:
    bool toExercise(Course& course, Window* exercise);
    // Starts the run on the screen and types wrong keys until it ends; true
    // when the message window came.
    bool typeARun(Course& course, const Window& exercise, const QString& step);
    QString query(const QString& sql)
    {
        QString out, error;
        if (!cluster_.psql(QStringLiteral("klasa"), sql, &out, &error))
            qWarning("%s: %s", qPrintable(sql), qPrintable(error));
        return out;
    }

    XServer x_;
    PgCluster cluster_;
    QString conninfo_;
};

void Classroom::initTestCase()
{
    for (const char* tool : {"Xvfb", "xdotool", "setxkbmap", "import"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    QString why;
    if (!cluster_.start(&why))
        QSKIP(qPrintable(why));
    QVERIFY(x_.start());
    QVERIFY(cluster_.psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE klasa")));
    QProcess setup;
    setup.start(QStringLiteral(ORBIKA_BUILT_PROGRAM_DIR "/orbika"),
                {QStringLiteral("--class-setup"), cluster_.socketConninfo(QStringLiteral("klasa"))});
    QVERIFY(setup.waitForFinished(-1));
    QCOMPARE(setup.exitCode(), 0);
    QVERIFY(cluster_.psql(QStringLiteral("postgres"),
                          QStringLiteral("CREATE ROLE sala LOGIN PASSWORD 'sala-haslo' IN ROLE orbika_uczen")));
    conninfo_ = cluster_.tcpConninfo(QStringLiteral("klasa"), QStringLiteral("sala"), QStringLiteral("sala-haslo"));
}

bool Classroom::toExercise(Course& course, Window* exercise)
{
    if (!course.start() || !course.waitForWindow(1280, 1024))
        return false;
    const Window intro = *course.window(1280, 1024);
    course.moveTo(intro, {640, 512});
    course.key(QStringLiteral("space"));
    if (!course.waitForWindow(kMenu.width(), kMenu.height()))
        return false;
    const Window menu = *course.window(kMenu.width(), kMenu.height());
    course.clickCentre(menu, kLesson1);
    course.clickCentre(menu, kSubmenuLine1);
    if (!course.waitForWindow(kExercise.width(), kExercise.height()))
        return false;
    *exercise = *course.window(kExercise.width(), kExercise.height());
    return true;
}

bool Classroom::typeARun(Course& course, const Window& exercise, const QString& step)
{
    course.raise(exercise);
    course.clickCentre(exercise, ExerciseLayout::kStartStop.rect);
    course.moveTo(exercise, {300, 300});
    if (waitForOneOutline(course, exercise, {36, 37, 38, 39}, step) <= 0)
        return false;
    course.keys(QStringLiteral("q"), 150);
    return course.waitForWindow(kMessage.width(), kMessage.height());
}

void Classroom::runsReachTheServerAndWaitWhileItIsDown()
{
    Course first(x_);
    first.setArguments({QStringLiteral("--class-server"), conninfo_});
    Window exercise;
    QVERIFY2(toExercise(first, &exercise), "the course did not reach the exercise screen");

    // 1. A finished run lands on the server.
    QVERIFY2(typeARun(first, exercise, QStringLiteral("class-1")), "the first run did not end");
    QVERIFY2(waitFor([&] { return query(QStringLiteral("SELECT count(*) FROM orbika.runs")) == QLatin1String("1"); }),
             "the run did not reach the server");
    const QByteArray results = first.read(QStringLiteral("wyniki.dat"));
    const QString speedText = Record::readShortString(results, 86, 12); // "12.3 zn/min"
    QCOMPARE(query(QStringLiteral("SELECT learner, exercise, outcome, grade, precision, computer, account, errors > 0,"
                                  " sent_by, ended_at > now() - interval '10 minutes' FROM orbika.runs")),
             QStringLiteral("Anonim|1|ćwiczenie zakończone|niedostateczny|0|%1|%2|t|sala|t")
                 .arg(computerName(), accountName()));
    QVERIFY2(speedText.endsWith(QLatin1String(" zn/min")), qPrintable(speedText));
    QVERIFY2(qAbs(query(QStringLiteral("SELECT speed FROM orbika.runs")).toDouble() -
                  speedText.section(QLatin1Char(' '), 0, 0).toDouble()) < 0.05,
             qPrintable(speedText));
    first.clickCentre(*first.window(kMessage.width(), kMessage.height()), kOk);
    QVERIFY(first.waitForNoWindow(kMessage.width(), kMessage.height()));

    // 2. The server goes away; in its place a listener that takes the
    // connection and never answers. The run still ends at once: its
    // message is up before the send has given up.
    QVERIFY(cluster_.stopServer());
    int port = cluster_.port();
    const int hanging = PgCluster::listenOnFreePort(&port);
    QVERIFY(hanging >= 0);
    QVERIFY2(typeARun(first, exercise, QStringLiteral("class-2")), "the second run did not end");
    QVERIFY2(!first.output().contains(kNotice), "the message waited for the server");
    QVERIFY2(waitFor([&] { return first.output().contains(kNotice); }, 60000), "no word about the server");
    ::close(hanging);
    QVERIFY2(first.output().contains(QStringLiteral("Serwer klasy „host=127.0.0.1 port=%1 dbname=klasa user=sala”")
                                         .arg(cluster_.port())),
             qPrintable(first.output()));
    QVERIFY(!first.output().contains(QLatin1String("sala-haslo")));
    QCOMPARE(first.output().count(kNotice), 1);
    first.clickCentre(*first.window(kMessage.width(), kMessage.height()), kOk);
    QVERIFY(first.waitForNoWindow(kMessage.width(), kMessage.height()));
    first.moveTo(exercise, {300, 300});
    first.screenshot(QStringLiteral("class-2-notice"));
    const QByteArray outbox = first.read(QLatin1String(ClassOutbox::kFileName));
    QCOMPARE(outbox.count('\n'), 1);
    first.stop();

    // 3. The server is back: the next start sends what waited.
    QVERIFY(cluster_.startServer());
    Course second(x_, nullptr, &first);
    second.setArguments({QStringLiteral("--class-server"), conninfo_});
    QVERIFY(second.start());
    QVERIFY(second.waitForWindow(1280, 1024));
    second.moveTo(*second.window(1280, 1024), {640, 512});
    second.key(QStringLiteral("space"));
    QVERIFY(second.waitForWindow(kMenu.width(), kMenu.height()));
    QVERIFY2(waitFor([&] { return query(QStringLiteral("SELECT count(*) FROM orbika.runs")) == QLatin1String("2"); }),
             "the waiting run was not sent at the start");
    QCOMPARE(query(QStringLiteral("SELECT count(DISTINCT run_id) FROM orbika.runs")), QStringLiteral("2"));
    QVERIFY2(waitFor([&] { return !QFile::exists(second.folder() + QLatin1Char('/') + QLatin1String(ClassOutbox::kFileName)); }),
             "the outbox kept the sent run");
    QVERIFY(!second.output().contains(kNotice));
}

QTEST_GUILESS_MAIN(Classroom)
#include "tst_classroom.moc"
