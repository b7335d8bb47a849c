// What the learner sees when a data file is damaged or cannot be written: the
// standard error box naming the file, a program that goes on working, and
// files left as they were. Driven through the real start (a key on the intro)
// and a real exercise typed to its end.

#include "app/course.h"
#include "app/introwindow.h"
#include "app/mainmenuwindow.h"
#include "common/application.h"
#include "common/controls.h"
#include "results/resultsfile.h"
#include "results/messagewindow.h"
#include "robust/faults.h"
#include "settings/settingsrecord.h"
#include "support/exercisescreen.h"
#include "support/messageboxes.h"
#include "support/testfolder.h"
#include "../app/coursewindows.h"

#include <QDir>
#include <QtTest>
#include <memory>

namespace {

using Prepare = std::function<void(TestFolder&)>;

QByteArray twoUsers()
{
    ResultsFile::CreateResultsFile();
    ResultsFile::AddUser(QStringLiteral("Kasia"));
    ResultsFile::RecordResult(QStringLiteral("Kasia"), 7, 2, "dobry", "95.0%", "130 zn/min");
    QFile file(ResultsFile::path());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void writeSettings(TestFolder& folder, bool loginAtStart)
{
    SettingsRecord record = SettingsRecord::defaults();
    record.setShowLoginAtStart(loginAtStart ? 1 : 0);
    folder.write(QStringLiteral("konfig.dat"), record.bytes());
}

void expectErrorBox(const std::shared_ptr<const MessageBoxes::Seen>& box, const QString& file)
{
    QVERIFY2(box->shown, "no error box");
    QCOMPARE(box->caption, QStringLiteral("Błąd"));
    QCOMPARE(box->icon, QMessageBox::Critical);
    QVERIFY2(box->text.contains(QStringLiteral("Plik: ") + file), qPrintable(box->text));
}

} // namespace

Q_DECLARE_METATYPE(Prepare)

class LearnerSeesTest : public QObject {
    Q_OBJECT
private slots:
    void damagedFileAtStart_data();
    void damagedFileAtStart();
    void resultThatCannotBeRecorded_data();
    void resultThatCannotBeRecorded();
};

void LearnerSeesTest::damagedFileAtStart_data()
{
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<QString>("file");

    QTest::newRow("konfig.dat of 0 bytes") << Prepare([](TestFolder& f) { f.write("konfig.dat", {}); })
                                           << "konfig.dat";
    QTest::newRow("konfig.dat of 60 bytes") << Prepare([](TestFolder& f) {
        f.write("konfig.dat", SettingsRecord::defaults().bytes().left(60));
    }) << "konfig.dat";
    QTest::newRow("konfig.dat of one record: nothing to say")
        << Prepare([](TestFolder& f) { writeSettings(f, false); }) << QString();
    QTest::newRow("konfig.dat longer than a record") << Prepare([](TestFolder& f) {
        f.write("konfig.dat", SettingsRecord::defaults().bytes() + QByteArray(50, 'x'));
    }) << "konfig.dat";
    QTest::newRow("login list, wyniki.dat a folder") << Prepare([](TestFolder& f) {
        writeSettings(f, true);
        QDir().mkpath(f.file("wyniki.dat"));
    }) << "wyniki.dat";
    QTest::newRow("login list, wyniki.dat cut in the middle of a record") << Prepare([](TestFolder& f) {
        const QByteArray users = twoUsers();
        writeSettings(f, true);
        f.write("wyniki.dat", users.left(users.size() - 2000));
    }) << "wyniki.dat";
    QTest::newRow("login list, wyniki.dat one byte longer") << Prepare([](TestFolder& f) {
        const QByteArray users = twoUsers();
        writeSettings(f, true);
        f.write("wyniki.dat", users + 'x');
    }) << "wyniki.dat";
}

void LearnerSeesTest::damagedFileAtStart()
{
    QFETCH(Prepare, prepare);
    QFETCH(QString, file);

    TestFolder folder({"fx_snd", "fx_mov"});
    prepare(folder);
    const QByteArray settings = folder.read("konfig.dat");
    const QByteArray results = folder.read("wyniki.dat");
    CourseWindows windows;
    IntroWindow* intro = windows.course().intro();
    MainMenuWindow* menu = windows.course().mainMenu();
    intro->show();
    QVERIFY(QTest::qWaitForWindowExposed(intro));

    // Armed only for an error: no other box may come.
    auto box = std::make_shared<const MessageBoxes::Seen>();
    if (!file.isEmpty())
        box = MessageBoxes::answerNext(QMessageBox::Ok);
    QTest::sendKeyEvent(QTest::Click, intro, Qt::Key_Z, QStringLiteral("z"), Qt::NoModifier);

    if (file.isEmpty()) {
        QVERIFY(!QApplication::activeModalWidget());
    } else {
        QTRY_VERIFY(box->shown);
        expectErrorBox(box, file);
    }
    // The menu is there and takes the learner's input; no login list waits
    // on a file it could not read.
    QVERIFY(menu->isVisible());
    QVERIFY(menu->isEnabled());
    QVERIFY(!windows.course().message()->isVisible());
    QCOMPARE(folder.read("konfig.dat"), settings);
    QCOMPARE(folder.read("wyniki.dat"), results);
    QVERIFY(!folder.exists("wyniki.tmp"));
}

void LearnerSeesTest::resultThatCannotBeRecorded_data()
{
    QTest::addColumn<QString>("fault");
    for (const char* fault : {"read-only folder", "full disk", "wyniki.dat a folder",
                              "wyniki.dat cut in the middle of a record", "wyniki.dat one byte longer"})
        QTest::newRow(fault) << QString::fromLatin1(fault);
}

// Exercise 1 typed to its 150th key: the screen keeps the result it shows;
// the recording fails with the error box and leaves every user's results.
void LearnerSeesTest::resultThatCannotBeRecorded()
{
    QFETCH(QString, fault);

    ExerciseScreen s(1);
    QByteArray results = twoUsers();
    if (fault == "wyniki.dat a folder") {
        QFile::remove(s.folder.file("wyniki.dat"));
        QVERIFY(QDir().mkpath(s.folder.file("wyniki.dat")));
        results.clear();
    } else if (fault == "wyniki.dat cut in the middle of a record") {
        results.chop(2000);
        s.folder.write("wyniki.dat", results);
    } else if (fault == "wyniki.dat one byte longer") {
        results += 'x';
        s.folder.write("wyniki.dat", results);
    }
    QVERIFY(s.exposed());
    s.start();
    for (int i = 0; i < 149; ++i) {
        s.type(u'f');
        if (i == 0)
            s.tick(75);
    }

    auto box = std::make_shared<const MessageBoxes::Seen>();
    {
        std::unique_ptr<ReadOnlyFolder> readOnly(fault == "read-only folder" ? new ReadOnlyFolder(s.folder.path())
                                                                            : nullptr);
        std::unique_ptr<FullDisk> full(fault == "full disk" ? new FullDisk(0) : nullptr);
        box = MessageBoxes::answerNext(QMessageBox::Ok);
        s.type(u'f');
        QTRY_VERIFY(box->shown);
    }
    expectErrorBox(box, QStringLiteral("wyniki.dat"));
    QCOMPARE(s.folder.read("wyniki.dat"), results);
    QVERIFY(!s.folder.exists("wyniki.tmp"));
    // The result stays on the screen and the screen is not left waiting for a
    // message window that never opened.
    QCOMPARE(s.at<TextLabel>(ExerciseLayout::kGrade)->text(), QStringLiteral("dobry"));
    QVERIFY(s.form.isEnabled());
    QVERIFY(!s.messages.isVisible());
    QVERIFY(!s.form.running());
}

int main(int argc, char** argv)
{
    OrbikaApplication app(argc, argv);
    LearnerSeesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_learnersees.moc"
