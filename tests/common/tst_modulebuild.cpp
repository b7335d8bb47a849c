// The program's modules answer only the program of their own build: one left
// beside a program of another build refuses it, and the history's loader
// tells why.

#include "common/buildid.h"
#include "media/foreignfilm.h"
#include "results/classaccess.h"
#include "results/historyaccess.h"
#include "support/testfolder.h"

#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

// Loads the built modules as shared libraries and hands each a build id, expecting a null pointer
// for any id but the program's own. The history module is reached through
// HistoryAccess::openModule, which also gives a reason for a refusal. The film and class modules
// are opened directly with QLibrary, and their exported functions are called by name.
class ModuleBuildTest : public QObject {
    Q_OBJECT
private slots:
    void historyModule_data();
    void historyModule();
    void filmModuleRefusesAnotherBuild();
    void classModuleRefusesAnotherBuild();
};

void ModuleBuildTest::historyModule_data()
{
    QTest::addColumn<QString>("folder"); // empty: the built program folder
    QTest::addColumn<QByteArray>("programBuildId");
    QTest::addColumn<QString>("failure"); // empty: the store is handed out
    // The one row that expects success: an empty failure text makes historyModule() ask for a
    // store and for no reason.
    QTest::newRow("the same build") << QString() << QByteArray(kBuildId) << QString();
    QTest::newRow("another build") << QString() << QByteArray("1.0.0-0123456789ab-0123456789abcdef")
                                   << QStringLiteral("moduł pochodzi z innej wersji programu");
    QTest::newRow("an empty build id") << QString() << QByteArray() << QStringLiteral("moduł pochodzi z innej wersji programu");
    // Any text that isn't empty would do as the folder here: it makes historyModule() look in its
    // own temporary folder, where there is no module.
    QTest::newRow("no module") << QStringLiteral("empty") << QByteArray(kBuildId)
                               << QStringLiteral("No such file or directory");
}

void ModuleBuildTest::historyModule()
{
    QFETCH(QString, folder);
    QFETCH(QByteArray, programBuildId);
    QFETCH(QString, failure);
    QTemporaryDir empty;
    const QString module = (folder.isEmpty() ? TestFolder::builtProgramDir() : empty.path()) +
                           QStringLiteral("/") + QString::fromLatin1(HistoryAccess::kModuleName);
    QString reason;
    HistoryStore* store = HistoryAccess::openModule(module, programBuildId.constData(), &reason);
    // A store must come back exactly when no failure is expected, so one comparison covers both
    // outcomes.
    QCOMPARE(store != nullptr, failure.isEmpty());
    // The reason only has to contain the expected words, as it may say more around them. On
    // success it must stay empty.
    QVERIFY2(failure.isEmpty() ? reason.isEmpty() : reason.contains(failure), qPrintable(reason));
}

void ModuleBuildTest::filmModuleRefusesAnotherBuild()
{
    QLibrary films(TestFolder::builtProgramDir() + QStringLiteral("/orbika-films.so"));
    using Create = ForeignFilm* (*)(const char*, ForeignFilm::Events*);
    // resolve() loads the library if needed and returns null on failure. The cast is not checked
    // by anything, so the Create type has to be kept in step with the exported function by hand.
    const auto create = reinterpret_cast<Create>(films.resolve("orbika_create_foreign_film"));
    QVERIFY2(create, qPrintable(films.errorString()));
    ForeignFilm::Events events;
    QCOMPARE(create("1.0.0-0123456789ab-0123456789abcdef", &events), nullptr);
    // A null id has to be refused like a wrong one, without being read as text.
    QCOMPARE(create(nullptr, &events), nullptr);
}

void ModuleBuildTest::classModuleRefusesAnotherBuild()
{
    QLibrary module(TestFolder::builtProgramDir() + QLatin1Char('/') + QString::fromLatin1(ClassAccess::kModuleName));
    using Entry = ClassStore* (*)(const char*);
    const auto entry = reinterpret_cast<Entry>(module.resolve(ORBIKA_CLASS_STORE_ENTRY));
    QVERIFY2(entry, qPrintable(module.errorString()));
    // The module's own build is accepted first, which shows that the nulls below come from the ids
    // and not from an entry that fails on every call.
    QVERIFY(entry(kBuildId) != nullptr);
    QCOMPARE(entry("1.0.0-0123456789ab-0123456789abcdef"), nullptr);
    QCOMPARE(entry(nullptr), nullptr);
}

QTEST_GUILESS_MAIN(ModuleBuildTest)
#include "tst_modulebuild.moc"
