// The learner a copy of the course records for: taken from konfig.dat once,
// then changed only by what this copy itself writes there, while another copy
// on the same folder rewrites the file.

#include "settings/learner.h"
#include "support/testfolder.h"

#include <QtTest>

namespace {

const QString kKasia = QStringLiteral("Kasia");
const QString kOla = QStringLiteral("Ola");

void storeUser(const QString& name)
{
    SettingsRecord record = SettingsRecord::defaults();
    record.setCurrentUser(name);
    SettingsFile::create(record);
}

// Another copy logging in: konfig.dat's user changes behind this copy's back.
void otherCopyLogsIn(const QString& name)
{
    SettingsFile::storeCurrentUser(name);
}

} // namespace

class LearnerTest : public QObject {
    Q_OBJECT
private slots:
    void takenOnceFromTheFile();
    void loginInThisCopy();
    void deletingUsers_data();
    void deletingUsers();
};

void LearnerTest::takenOnceFromTheFile()
{
    TestFolder folder;
    QCOMPARE(Learner().name(), SettingsFile::kAnonymousUser); // no konfig.dat: what a fresh one holds
    QVERIFY(!folder.exists("konfig.dat"));

    storeUser(kKasia);
    Learner learner;
    QCOMPARE(learner.name(), kKasia);
    otherCopyLogsIn(kOla);
    QCOMPARE(learner.name(), kKasia);

    // The start (or "Zastosuj", "Anuluj") reads or writes the record: its user.
    SettingsRecord record = SettingsFile::read();
    learner.takeFrom(record);
    QCOMPARE(learner.name(), kOla);
}

void LearnerTest::loginInThisCopy()
{
    TestFolder folder;
    storeUser(kKasia);
    QByteArray bytes = folder.read("konfig.dat");
    bytes[50] = 'x';
    folder.write("konfig.dat", bytes);

    Learner learner;
    const SettingsRecord written = learner.logIn(QStringLiteral("Grzegorz Brzęczyszczykiewicz"));
    // Cut to 15 bytes in the file and in the copy's memory alike.
    QCOMPARE(learner.name(), QStringLiteral("Grzegorz Brzęcz"));
    QCOMPARE(SettingsFile::read().currentUser(), learner.name());
    QCOMPARE(written, SettingsFile::read());
    QCOMPARE(written.bytes()[50], 'x');

    otherCopyLogsIn(kOla);
    QCOMPARE(learner.name(), QStringLiteral("Grzegorz Brzęcz"));
}

void LearnerTest::deletingUsers_data()
{
    QTest::addColumn<QString>("fileUser");  // konfig.dat's user, written by another copy
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("learnerAfter");
    QTest::addColumn<QString>("fileUserAfter");
    QTest::addColumn<bool>("changed");      // userDeleted() returns the record written
    QTest::newRow("this copy's learner: both become Anonim") << kKasia << kKasia << "Anonim" << "Anonim" << true;
    QTest::newRow("this copy's learner, another copy's login remembered")
        << kOla << kKasia << "Anonim" << kOla << true;
    QTest::newRow("the remembered user of another copy: forgotten, this copy's kept")
        << kOla << kOla << kKasia << "Anonim" << false;
    QTest::newRow("somebody else: nothing changes") << kOla << "Zenek" << kKasia << kOla << false;
    QTest::newRow("nobody (an index past the end)") << kOla << "" << kKasia << kOla << false;
}

void LearnerTest::deletingUsers()
{
    QFETCH(QString, fileUser);
    QFETCH(QString, deleted);
    QFETCH(QString, learnerAfter);
    QFETCH(QString, fileUserAfter);
    QFETCH(bool, changed);

    TestFolder folder;
    storeUser(kKasia);
    Learner learner;
    QCOMPARE(learner.name(), kKasia);
    otherCopyLogsIn(fileUser);
    const QByteArray before = folder.read("konfig.dat");

    const std::optional<SettingsRecord> written = learner.userDeleted(deleted);
    QCOMPARE(learner.name(), learnerAfter);
    QCOMPARE(SettingsFile::read().currentUser(), fileUserAfter);
    QCOMPARE(written.has_value(), changed);
    if (fileUserAfter == fileUser)
        QCOMPARE(folder.read("konfig.dat"), before);
}

QTEST_GUILESS_MAIN(LearnerTest)
#include "tst_learner.moc"
