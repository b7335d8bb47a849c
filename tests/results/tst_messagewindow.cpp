// The message and login window: what each mode shows and records, the caller
// disabled until OK, the login list driven with real mouse clicks.

#include "common/controls.h"
#include "common/ioerror.h"
#include "results/messagelayout.h"
#include "results/resultsfile.h"
#include "results/messagewindow.h"
#include "settings/settingsrecord.h"
#include "support/testfolder.h"

#include <QMessageBox>
#include <QTableWidget>
#include <QtTest>
#include <functional>

void initDesignResources();

namespace L = MessageLayout;

namespace {

const QDateTime kWhen(QDate(2024, 5, 20), QTime(14, 30, 0));

void writeSettings(const QString& currentUser)
{
    SettingsRecord settings = SettingsRecord::defaults();
    settings.setCurrentUser(currentUser);
    SettingsFile::create(settings);
}

void writeUsers(const QStringList& names)
{
    QByteArray content;
    for (const QString& name : names)
        content += ResultsFile::NewUserRecord(name).bytes();
    QFile file(ResultsFile::path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray resultsBytes()
{
    QFile file(ResultsFile::path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A real click at a point of the window, delivered to whatever control lies there.
void clickAt(QWidget* window, const QPoint& point)
{
    QWidget* target = window->childAt(point);
    if (!target)
        target = window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, point));
}

QPoint cellCentre(MessageWindow& w, int row, int column)
{
    QTableWidgetItem* item = w.StringGrid1->item(row, column);
    w.StringGrid1->scrollToItem(item);
    return w.StringGrid1->viewport()->mapTo(&w, w.StringGrid1->visualItemRect(item).center());
}

// Runs `trigger`, which opens a "UWAGA!" box, answers the box and returns its text.
QString answerWarning(const std::function<void()>& trigger)
{
    QString text;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QStringLiteral("WarningBox"))
            return;
        text = box->windowTitle() + QLatin1Char('|') + box->text();
        box->accept();
    });
    poll.start();
    trigger();
    return text;
}

} // namespace

class MessageWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void modes_data();
    void modes();
    void arrowMarksOkUnderThePointer();
    void loginAtStartWithNoResultsFile();
    void loginStoresTheClickedUser();
    void loginMessagesKeepTheWindowOpen();
    void loginWithADamagedFileGivesTheMenuBack();

private:
    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<MessageWindow> window_;
    // The windows that ask for a message and get control back at OK.
    QWidget menu_;
    QWidget exercise_;
    QWidget game_;
    QStringList sounds_;
};

void MessageWindowTest::initTestCase()
{
    initDesignResources();
    ResultsFile::setClock([] { return kWhen; });
}

void MessageWindowTest::init()
{
    folder_ = std::make_unique<TestFolder>();
    for (QWidget* caller : std::initializer_list<QWidget*>{&menu_, &exercise_, &game_})
        caller->setEnabled(true);
    window_ = std::make_unique<MessageWindow>();
    sounds_.clear();
    window_->setSoundPlayer([this](const QString& file) { sounds_ << file; });
}

void MessageWindowTest::cleanup()
{
    window_.reset();
    folder_.reset();
}

void MessageWindowTest::modes_data()
{
    QTest::addColumn<int>("caller");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("currentUser");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<QString>("recordedStatus"); // in entry 7 of Kasia; empty: the file is untouched

    QTest::newRow("exercise abandoned") << 1 << 1 << "Kasia" << "Ćwiczenie"
                                        << "Bieżące ćwiczenie zostało przerwane przez użytkownika!" << "Image3"
                                        << "fx_snd/win_err.wav" << "przerwane przez użytkownika";
    QTest::newRow("exercise finished") << 1 << 2 << "Kasia" << "Ćwiczenie"
                                       << "Ćwiczenie zostało zakończone. Teraz możesz zapoznać się z oceną..."
                                       << "Image4" << "fx_snd/win_end.wav" << "ćwiczenie zakończone";
    QTest::newRow("exercise over the time limit")
        << 1 << 3 << "Kasia" << "Piszesz zbyt długo!"
        << "Ćwiczenie zostało przerwane - przekroczono limit czasu. Zbyt długo szukasz właściwych klawiszy. "
           "Skoncentruj się!!"
        << "Image3" << "fx_snd/win_err.wav" << "przekroczony limit czasu";
    QTest::newRow("game abandoned") << 2 << 4 << "Kasia" << "Gra - \"Wyłącz palnik\""
                                    << "Gra została przerwana przez użytkownika..." << "Image3"
                                    << "fx_snd/win_err.wav" << "";
    QTest::newRow("game won") << 2 << 5 << "Kasia" << "Gra - \"Wyłącz palnik\""
                              << "BRAWO!!! Udało Ci się wyłączyć palnik na czas!" << "Image5"
                              << "fx_snd/key_fan.wav" << "";
    QTest::newRow("exercise finished by a user without a record")
        << 1 << 2 << "Zosia" << "Ćwiczenie" << "Ćwiczenie zostało zakończone. Teraz możesz zapoznać się z oceną..."
        << "Image4" << "fx_snd/win_end.wav" << "";
}

void MessageWindowTest::modes()
{
    QFETCH(int, caller);
    QFETCH(int, mode);
    QFETCH(QString, currentUser);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, figure);
    QFETCH(QString, sound);
    QFETCH(QString, recordedStatus);

    writeSettings(currentUser);
    writeUsers({"Anonim", "Kasia"});
    const QByteArray before = resultsBytes();
    QWidget* callerWindow = caller == 1 ? &exercise_ : &game_;
    const bool finished = mode == 2;
    MessageWindow& w = *window_;

    w.Okno({MessageCaller(caller), MessageMode(mode), mode <= 3 ? 7 : 0, finished ? "dobry" : "",
            finished ? "93%" : "", finished ? "110 zn/min" : ""},
           callerWindow);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QCOMPARE(w.Label2->text(), title);
    QCOMPARE(w.Label3->text(), message);
    for (Picture* picture : {w.Image3, w.Image4, w.Image5, w.Image7})
        QCOMPARE(picture->isVisible(), picture->objectName() == figure);
    QVERIFY(w.Label1->isEnabled());
    QVERIFY(!w.Image6->isVisible());
    QVERIFY(!w.StringGrid1->isVisible());
    QCOMPARE(sounds_, QStringList{sound});
    QVERIFY(!callerWindow->isEnabled());
    QCOMPARE(w.lastCall.mode, MessageMode(mode));

    if (recordedStatus.isEmpty()) {
        QCOMPARE(resultsBytes(), before);
    } else {
        QCOMPARE(resultsBytes().left(4524), before.left(4524));
        const ExerciseEntry entry = ResultsFile::ReadUserRecord(1).entry(7);
        QCOMPARE(entry.Status, recordedStatus);
        QCOMPARE(entry.Grade, finished ? QStringLiteral("dobry") : QString());
        QCOMPARE(entry.Precision, finished ? QStringLiteral("93%") : QString());
        QCOMPARE(entry.Speed, finished ? QStringLiteral("110 zn/min") : QString());
        QCOMPARE(entry.DoneDate, QStringLiteral("20.05.2024"));
        QCOMPARE(entry.DoneTime, QStringLiteral("14:30:00"));
    }

    clickAt(&w, L::Label1.center());
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(callerWindow->isEnabled());
    QCOMPARE(sounds_, (QStringList{sound, "fx_snd/key_kli1.wav"}));
    QVERIFY(w.Label2->text().isEmpty());
    QVERIFY(w.Label3->text().isEmpty());
    for (Picture* picture : {w.Image2, w.Image3, w.Image4, w.Image5, w.Image6, w.Image7})
        QVERIFY(picture->isHidden());
}

void MessageWindowTest::arrowMarksOkUnderThePointer()
{
    MessageWindow& w = *window_;
    w.Okno({MessageCaller::Game, MessageMode::GameWon}, &game_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseMove(&w, QPoint(460, 100));
    QVERIFY(w.Image2->isHidden());
    QTest::mouseMove(&w, L::Label1.center());
    QTRY_VERIFY(w.Image2->isVisible());
    QCOMPARE(w.Image2->geometry(), L::Image2);
    // Over the arrow itself the pointer is still on OK.
    QTest::mouseMove(&w, L::Image2.center());
    QVERIFY(w.Image2->isVisible());
    QTest::mouseMove(&w, QPoint(460, 100));
    QTRY_VERIFY(w.Image2->isHidden());
    // A click on the arrow is a click on OK.
    QTest::mouseMove(&w, L::Label1.center());
    QTRY_VERIFY(w.Image2->isVisible());
    clickAt(&w, L::Image2.center());
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(game_.isEnabled());
}

void MessageWindowTest::loginAtStartWithNoResultsFile()
{
    writeSettings(QStringLiteral("Gość"));
    const QByteArray settingsBefore = folder_->read("konfig.dat");
    MessageWindow& w = *window_;

    w.Okno({MessageCaller::MainMenu, MessageMode::Login}, &menu_);
    QCOMPARE(resultsBytes(), ResultsFile::NewUserRecord("Anonim").bytes());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QCOMPARE(w.Label2->text(), QStringLiteral("Logowanie"));
    QCOMPARE(w.Label3->text(), QStringLiteral("Wybierz nazwę użytkownika i kliknij na OK."));
    QVERIFY(w.Image7->isVisible());
    QVERIFY(w.StringGrid1->isVisible());
    QCOMPARE(w.StringGrid1->horizontalHeaderItem(0)->text(), QStringLiteral("L.p."));
    QCOMPARE(w.StringGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("Użytkownik"));
    QCOMPARE(w.StringGrid1->rowCount(), 1);
    QCOMPARE(w.StringGrid1->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(w.StringGrid1->item(0, 1)->text(), QStringLiteral("Anonim"));
    QVERIFY(!w.Label1->isEnabled());
    QVERIFY(w.Image6->isVisible());
    QVERIFY(!menu_.isEnabled());
    QVERIFY(sounds_.isEmpty());

    // OK is greyed out: pointing at it shows no arrow, clicking it does nothing.
    QTest::mouseMove(&w, L::Label1.center());
    clickAt(&w, L::Label1.center());
    QVERIFY(w.isVisible());
    QVERIFY(w.Image2->isHidden());
    QVERIFY(sounds_.isEmpty());

    clickAt(&w, cellCentre(w, 0, 1));
    QCOMPARE(w.ChosenUser, QStringLiteral("Anonim"));
    QVERIFY(w.Label1->isEnabled());
    QVERIFY(w.Image6->isHidden());

    clickAt(&w, L::Label1.center());
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(menu_.isEnabled());
    QVERIFY(w.StringGrid1->isHidden());
    QCOMPARE(sounds_, QStringList{"fx_snd/key_kli1.wav"});
    const QByteArray settingsAfter = folder_->read("konfig.dat");
    QCOMPARE(settingsAfter.mid(87, 7), QByteArray("\x06" "Anonim"));
    QCOMPARE(settingsAfter.left(87), settingsBefore.left(87));
    QCOMPARE(settingsAfter.mid(94), settingsBefore.mid(94));
}

void MessageWindowTest::loginStoresTheClickedUser()
{
    writeSettings(QStringLiteral("Anonim"));
    writeUsers({"Anonim", "Kasia", "", "Ola"});
    MessageWindow& w = *window_;
    w.Okno({MessageCaller::MainMenu, MessageMode::Login}, &menu_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.StringGrid1->rowCount(), 4);
    QCOMPARE(w.StringGrid1->item(3, 0)->text(), QStringLiteral("4"));
    QCOMPARE(w.StringGrid1->item(3, 1)->text(), QStringLiteral("Ola"));

    // A row without a name chooses nobody.
    clickAt(&w, cellCentre(w, 2, 1));
    QVERIFY(w.ChosenUser.isEmpty());
    QVERIFY(!w.Label1->isEnabled());
    QVERIFY(w.Image6->isVisible());

    // The number column belongs to its row too.
    clickAt(&w, cellCentre(w, 1, 0));
    QCOMPARE(w.ChosenUser, QStringLiteral("Kasia"));
    QVERIFY(w.Label1->isEnabled());
    clickAt(&w, L::Label1.center());
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(SettingsFile::read().currentUser(), QStringLiteral("Kasia"));
}

void MessageWindowTest::loginMessagesKeepTheWindowOpen()
{
    writeSettings(QStringLiteral("Anonim"));
    writeUsers({"Anonim", "Kasia"});
    const QByteArray settingsBefore = folder_->read("konfig.dat");
    MessageWindow& w = *window_;
    w.Okno({MessageCaller::MainMenu, MessageMode::Login}, &menu_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QCOMPARE(answerWarning([&] { w.Label1Click(); }),
             QStringLiteral("UWAGA!|Nie została podana nazwa użytkownika.\nKoniecznie podaj nazwę."));
    QVERIFY(w.isVisible());
    QVERIFY(!menu_.isEnabled());

    clickAt(&w, cellCentre(w, 1, 1));
    QCOMPARE(w.ChosenUser, QStringLiteral("Kasia"));
    QCOMPARE(ResultsFile::DeleteUser(1), QStringLiteral("Kasia"));
    QCOMPARE(answerWarning([&] { clickAt(&w, L::Label1.center()); }),
             QStringLiteral("UWAGA!|Użytkownik o podanej nazwie nie istnieje.\nPodaj inną nazwę."));
    QVERIFY(w.isVisible());
    QVERIFY(!menu_.isEnabled());
    QCOMPARE(folder_->read("konfig.dat"), settingsBefore);
}

void MessageWindowTest::loginWithADamagedFileGivesTheMenuBack()
{
    writeSettings(QStringLiteral("Anonim"));
    folder_->write("wyniki.dat", QByteArray(100, 'x'));
    QVERIFY_THROWS_EXCEPTION(IoError, window_->Okno({MessageCaller::MainMenu, MessageMode::Login}, &menu_));
    QVERIFY(menu_.isEnabled());
    QCOMPARE(folder_->read("wyniki.dat"), QByteArray(100, 'x'));
}

QTEST_MAIN(MessageWindowTest)
#include "tst_messagewindow.moc"
