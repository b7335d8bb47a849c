// The message and login window: what each mode shows (it records nothing), the
// caller disabled until OK, the login list driven with real mouse clicks.

#include "common/controls.h"
#include "common/ioerror.h"
#include "results/historyaccess.h"
#include "results/messagelayout.h"
#include "results/resultsfile.h"
#include "results/messagewindow.h"
#include "settings/settingsrecord.h"
#include "support/controlof.h"
#include "support/messageboxes.h"
#include "support/testfolder.h"

#include <QMessageBox>
#include <QTableWidget>
#include <QtTest>
#include <functional>

// Declared at global scope on purpose: inside the unnamed namespace below, the same line would
// name a different function. initTestCase calls it before init builds the first window.
void initDesignResources();

namespace L = MessageLayout;

namespace {

// The moment the results clock is fixed at, so that nothing written during a test depends on when
// the test runs.
const QDateTime kWhen(QDate(2024, 5, 20), QTime(14, 30, 0));

// Default settings with only the current user changed. It needs the folder made in init, where the
// tests read the result back as konfig.dat.
void writeSettings(const QString& currentUser)
{
    SettingsRecord settings = SettingsRecord::defaults();
    settings.setCurrentUser(currentUser);
    SettingsFile::create(settings);
}

// One fresh record for each name, in the order given, so a name's place in the list is its index
// in the file. An empty name still makes a whole record, which the login list shows as a row
// without a name.
void writeUsers(const QStringList& names)
{
    QByteArray content;
    for (const QString& name : names)
        content += ResultsFile::NewUserRecord(name).bytes();
    QFile file(ResultsFile::path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The QFile destructor flushes and closes the file at the end of the scope, so the records are
    // on disk before a window reads them.
    file.write(content);
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look the
// same here.
QByteArray resultsBytes()
{
    QFile file(ResultsFile::path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A real click at a point of the window, delivered to whatever control lies there.
void clickAt(QWidget* window, const QPoint& point)
{
    // childAt skips hidden children but not disabled ones, so the click lands on what the user
    // would hit, whether or not that control reacts. Where there is no child the window itself
    // takes the click.
    QWidget* target = window->childAt(point);
    if (!target)
        target = window;
    // mouseClick wants the target's own coordinates. When the target is the window, mapFrom leaves
    // the point as it is.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, point));
}

// The window's controls, found by their designer names from the layout table.
struct Controls {
    explicit Controls(const MessageWindow& w) : window(w) {}

    // A template, because the layout table holds places for controls of four classes; the caller
    // names the class expected at the place.
    template <typename T>
    T* at(const Place& place) const
    {
        return controlOf<T>(window, place);
    }

    // Must stay the first data member: the initialisers below run in order of declaration and each
    // of them looks its control up through this reference. The window owns the controls, so a
    // Controls must not be used after its window is gone.
    const MessageWindow& window;
    TextLabel* title = at<TextLabel>(L::kTitle);
    TextLabel* text = at<TextLabel>(L::kText);
    Picture* warningFigure = at<Picture>(L::kWarningFigure);
    Picture* finishedFigure = at<Picture>(L::kFinishedFigure);
    Picture* wonFigure = at<Picture>(L::kWonFigure);
    Picture* loginFigure = at<Picture>(L::kLoginFigure);
    // OK is one clickable area and two pictures: the arrow appears while the pointer is on an
    // enabled OK, the greyed picture while OK is disabled.
    HotSpot* ok = at<HotSpot>(L::kOk);
    Picture* okArrow = at<Picture>(L::kOkArrow);
    Picture* okGreyed = at<Picture>(L::kOkGreyed);
    QTableWidget* users = at<QTableWidget>(L::kUsers);
};

// Returns a point in window coordinates, ready for clickAt. The cell must hold an item.
QPoint cellCentre(const Controls& c, int row, int column)
{
    QTableWidgetItem* item = c.users->item(row, column);
    // Scrolling comes first, because visualItemRect depends on the scroll position: a row outside
    // the view would give a point outside the table, and the click would go elsewhere.
    c.users->scrollToItem(item);
    return c.users->viewport()->mapTo(&c.window, c.users->visualItemRect(item).center());
}

// Runs `trigger`, which opens a "UWAGA!" box, answers the box and returns its text.
QString answerWarning(const std::function<void()>& trigger)
{
    // The answer is set up before the trigger runs, since the box opens inside the trigger and has
    // to be answered there. The caption and text are read only afterwards, when they have been
    // filled in.
    const auto seen = MessageBoxes::answerNext(QMessageBox::Ok, QStringLiteral("WarningBox"));
    trigger();
    return seen->caption + QLatin1Char('|') + seen->text;
}

} // namespace

// Qt Test calls init and cleanup around every test function and every data row, so the folder and
// window are new each time, while the three caller widgets live as long as the test object.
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
    // Plain widgets are enough for the callers, as the tests look only at whether they are
    // enabled.
    QWidget exercise_;
    QWidget game_;
    // Names of the sound files the window asked for, in order. The player set in init only notes
    // them, so the tests make no noise.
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
    HistoryAccess::resetForTests();
    // A test may end while its caller is still disabled, as loginMessagesKeepTheWindowOpen does
    // with the menu. Without this the next test would start with that state.
    for (QWidget* caller : std::initializer_list<QWidget*>{&menu_, &exercise_, &game_})
        caller->setEnabled(true);
    window_ = std::make_unique<MessageWindow>();
    sounds_.clear();
    window_->setSoundPlayer([this](const QString& file) { sounds_ << file; });
}

void MessageWindowTest::cleanup()
{
    // The window goes before the folder, so no window is left when its files are removed. Qt Test
    // runs cleanup after a failed test too.
    window_.reset();
    folder_.reset();
}

// Numbers stand for the enum values that modes() casts them to: caller 1 is the exercise window
// and 2 the game. The figure column holds the object name of the one picture that must show. Login
// mode has tests of its own below.
void MessageWindowTest::modes_data()
{
    QTest::addColumn<int>("caller");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("sound");

    QTest::newRow("exercise abandoned") << 1 << 1 << "Ćwiczenie"
                                        << "Bieżące ćwiczenie zostało przerwane przez użytkownika!" << "Image3"
                                        << "fx_snd/win_err.wav";
    QTest::newRow("exercise finished") << 1 << 2 << "Ćwiczenie"
                                       << "Ćwiczenie zostało zakończone. Teraz możesz zapoznać się z oceną..."
                                       << "Image4" << "fx_snd/win_end.wav";
    QTest::newRow("exercise over the time limit")
        << 1 << 3 << "Piszesz zbyt długo!"
        << "Ćwiczenie zostało przerwane - przekroczono limit czasu. Zbyt długo szukasz właściwych klawiszy. "
           "Skoncentruj się!!"
        << "Image3" << "fx_snd/win_err.wav";
    QTest::newRow("game abandoned") << 2 << 4 << "Gra - „Wyłącz palnik”"
                                    << "Gra została przerwana przez użytkownika..." << "Image3"
                                    << "fx_snd/win_err.wav";
    QTest::newRow("game won") << 2 << 5 << "Gra - „Wyłącz palnik”"
                              << "BRAWO!!! Udało Ci się wyłączyć palnik na czas!" << "Image5"
                              << "fx_snd/key_fan.wav";
}

void MessageWindowTest::modes()
{
    QFETCH(int, caller);
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, figure);
    QFETCH(QString, sound);

    writeSettings(QStringLiteral("Kasia"));
    writeUsers({"Anonim", "Kasia"});
    // Taken before setMessage, so that the later comparison proves that showing a message leaves
    // the results file alone.
    const QByteArray before = resultsBytes();
    QWidget* callerWindow = caller == 1 ? &exercise_ : &game_;
    const bool finished = mode == 2;
    MessageWindow& w = *window_;
    const Controls c(w);

    // Modes 1 to 3 pass exercise 7 and the game modes pass 0. Only mode 2, the finished exercise,
    // brings a grade, precision and speed; the other rows pass empty texts.
    w.setMessage({MessageCaller(caller), MessageMode(mode), mode <= 3 ? 7 : 0, finished ? "dobry" : "",
            finished ? "93%" : "", finished ? "110 zn/min" : ""},
           callerWindow);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QCOMPARE(c.title->text(), title);
    QCOMPARE(c.text->text(), message);
    // Checks both ways at once: in the "game won" row the picture named Image5 must be visible and
    // the others must not.
    for (Picture* picture : {c.warningFigure, c.finishedFigure, c.wonFigure, c.loginFigure})
        QCOMPARE(picture->isVisible(), picture->objectName() == figure);
    QVERIFY(c.ok->isEnabled());
    QVERIFY(!c.okGreyed->isVisible());
    QVERIFY(!c.users->isVisible());
    // Exactly one sound so far, the one for the mode; the click on OK adds the second further
    // down.
    QCOMPARE(sounds_, QStringList{sound});
    QVERIFY(!callerWindow->isEnabled());
    QCOMPARE(w.lastMessage().mode, MessageMode(mode));

    // The run was recorded before it came here (RunRecorder).
    QCOMPARE(resultsBytes(), before);

    clickAt(&w, L::kOk.rect.center());
    // Waits, because the window need not be gone the moment the click returns.
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(callerWindow->isEnabled());
    QCOMPARE(sounds_, (QStringList{sound, "fx_snd/key_kli1.wav"}));
    // Closing also empties the window, so that a later message does not start with the texts and
    // pictures of this one.
    QVERIFY(c.title->text().isEmpty());
    QVERIFY(c.text->text().isEmpty());
    // isHidden and not isVisible: once the window is closed all its children are invisible anyway,
    // but isHidden is true only for a child that was hidden itself.
    for (Picture* picture : {c.okArrow, c.warningFigure, c.finishedFigure, c.wonFigure, c.okGreyed, c.loginFigure})
        QVERIFY(picture->isHidden());
}

void MessageWindowTest::arrowMarksOkUnderThePointer()
{
    MessageWindow& w = *window_;
    const Controls c(w);
    w.setMessage({MessageCaller::Game, MessageMode::GameWon}, &game_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Starts from a point away from OK, so that the next move really enters it.
    QTest::mouseMove(&w, QPoint(460, 100));
    QVERIFY(c.okArrow->isHidden());
    QTest::mouseMove(&w, L::kOk.rect.center());
    QTRY_VERIFY(c.okArrow->isVisible());
    QCOMPARE(c.okArrow->geometry(), L::kOkArrow.rect);
    // Over the arrow itself the pointer is still on OK.
    QTest::mouseMove(&w, L::kOkArrow.rect.center());
    QVERIFY(c.okArrow->isVisible());
    QTest::mouseMove(&w, QPoint(460, 100));
    QTRY_VERIFY(c.okArrow->isHidden());
    // A click on the arrow is a click on OK.
    QTest::mouseMove(&w, L::kOk.rect.center());
    QTRY_VERIFY(c.okArrow->isVisible());
    // The arrow is showing now, so clickAt hits whatever control childAt finds on that spot; the
    // window must close as for OK itself.
    clickAt(&w, L::kOkArrow.rect.center());
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(game_.isEnabled());
}

void MessageWindowTest::loginAtStartWithNoResultsFile()
{
    // The stored user has no record in the results, so the login cannot be settled from the
    // settings alone.
    writeSettings(QStringLiteral("Gość"));
    const QByteArray settingsBefore = folder_->read("konfig.dat");
    MessageWindow& w = *window_;
    const Controls c(w);

    w.setMessage({MessageCaller::MainMenu, MessageMode::Login}, &menu_);
    // setMessage has created the missing file with a single record for Anonim, even before the
    // window is shown.
    QCOMPARE(resultsBytes(), ResultsFile::NewUserRecord("Anonim").bytes());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QCOMPARE(c.title->text(), QStringLiteral("Logowanie"));
    QCOMPARE(c.text->text(), QStringLiteral("Wybierz nazwę użytkownika i kliknij na OK."));
    QVERIFY(c.loginFigure->isVisible());
    QVERIFY(c.users->isVisible());
    QCOMPARE(c.users->horizontalHeaderItem(0)->text(), QStringLiteral("L.p."));
    QCOMPARE(c.users->horizontalHeaderItem(1)->text(), QStringLiteral("Użytkownik"));
    QCOMPARE(c.users->rowCount(), 1);
    QCOMPARE(c.users->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(c.users->item(0, 1)->text(), QStringLiteral("Anonim"));
    QVERIFY(!c.ok->isEnabled());
    QVERIFY(c.okGreyed->isVisible());
    QVERIFY(!menu_.isEnabled());
    QVERIFY(sounds_.isEmpty());

    // OK is greyed out: pointing at it shows no arrow, clicking it does nothing.
    QTest::mouseMove(&w, L::kOk.rect.center());
    // The click is delivered although OK is disabled; the checks after it show that it closed
    // nothing and played nothing.
    clickAt(&w, L::kOk.rect.center());
    QVERIFY(w.isVisible());
    QVERIFY(c.okArrow->isHidden());
    QVERIFY(sounds_.isEmpty());

    clickAt(&w, cellCentre(c, 0, 1));
    QCOMPARE(w.chosenUser(), QStringLiteral("Anonim"));
    QVERIFY(c.ok->isEnabled());
    QVERIFY(c.okGreyed->isHidden());

    clickAt(&w, L::kOk.rect.center());
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(menu_.isEnabled());
    QVERIFY(c.users->isHidden());
    QCOMPARE(sounds_, QStringList{"fx_snd/key_kli1.wav"});
    const QByteArray settingsAfter = folder_->read("konfig.dat");
    // The user name is stored at offset 87 as a length byte, 6, and its letters: 7 bytes, so the
    // rest starts at 94. The literal is split because "A" is a hex digit and would be read as part
    // of \x06.
    QCOMPARE(settingsAfter.mid(87, 7), QByteArray("\x06" "Anonim"));
    // Together with the next line this shows that logging in changes the name and not one byte
    // around it.
    QCOMPARE(settingsAfter.left(87), settingsBefore.left(87));
    QCOMPARE(settingsAfter.mid(94), settingsBefore.mid(94));
}

void MessageWindowTest::loginStoresTheClickedUser()
{
    writeSettings(QStringLiteral("Anonim"));
    // The empty third name must keep its row, so that Ola stays in row 3 with the number 4 and
    // rows still match indexes in the file.
    writeUsers({"Anonim", "Kasia", "", "Ola"});
    MessageWindow& w = *window_;
    const Controls c(w);
    w.setMessage({MessageCaller::MainMenu, MessageMode::Login}, &menu_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(c.users->rowCount(), 4);
    QCOMPARE(c.users->item(3, 0)->text(), QStringLiteral("4"));
    QCOMPARE(c.users->item(3, 1)->text(), QStringLiteral("Ola"));

    // A row without a name chooses nobody.
    clickAt(&w, cellCentre(c, 2, 1));
    QVERIFY(w.chosenUser().isEmpty());
    QVERIFY(!c.ok->isEnabled());
    QVERIFY(c.okGreyed->isVisible());

    // The number column belongs to its row too.
    clickAt(&w, cellCentre(c, 1, 0));
    QCOMPARE(w.chosenUser(), QStringLiteral("Kasia"));
    QVERIFY(c.ok->isEnabled());
    clickAt(&w, L::kOk.rect.center());
    QTRY_VERIFY(!w.isVisible());
    // Read back from the file, so it proves that the choice was saved and not merely kept in the
    // window.
    QCOMPARE(SettingsFile::read().currentUser(), QStringLiteral("Kasia"));
}

void MessageWindowTest::loginMessagesKeepTheWindowOpen()
{
    writeSettings(QStringLiteral("Anonim"));
    writeUsers({"Anonim", "Kasia"});
    const QByteArray settingsBefore = folder_->read("konfig.dat");
    MessageWindow& w = *window_;
    const Controls c(w);
    w.setMessage({MessageCaller::MainMenu, MessageMode::Login}, &menu_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // Called directly, because with nobody chosen OK is disabled and a click would not get this
    // far. The function checks for an empty name itself.
    QCOMPARE(answerWarning([&] { w.okClicked(); }),
             QStringLiteral("UWAGA!|Nie została podana nazwa użytkownika.\nKoniecznie podaj nazwę."));
    QVERIFY(w.isVisible());
    QVERIFY(!menu_.isEnabled());

    clickAt(&w, cellCentre(c, 1, 1));
    QCOMPARE(w.chosenUser(), QStringLiteral("Kasia"));
    // Kasia is removed behind the window's back while its list still shows her as chosen, so OK
    // has to look her up in the file again.
    QCOMPARE(ResultsFile::DeleteUser(1), QStringLiteral("Kasia"));
    QCOMPARE(answerWarning([&] { clickAt(&w, L::kOk.rect.center()); }),
             QStringLiteral("UWAGA!|Użytkownik o podanej nazwie nie istnieje.\nPodaj inną nazwę."));
    QVERIFY(w.isVisible());
    QVERIFY(!menu_.isEnabled());
    // Neither refusal may touch the settings: the old user stays current.
    QCOMPARE(folder_->read("konfig.dat"), settingsBefore);
}

void MessageWindowTest::loginWithADamagedFileGivesTheMenuBack()
{
    writeSettings(QStringLiteral("Anonim"));
    // 100 bytes cannot hold even one record, so reading the user list fails.
    folder_->write("wyniki.dat", QByteArray(100, 'x'));
    // The error leaves setMessage before any window is shown. There will be no OK to enable the
    // menu again, so setMessage has to do it before the error gets out.
    QVERIFY_THROWS_EXCEPTION(IoError, window_->setMessage({MessageCaller::MainMenu, MessageMode::Login}, &menu_));
    QVERIFY(menu_.isEnabled());
    QCOMPARE(folder_->read("wyniki.dat"), QByteArray(100, 'x'));
}

QTEST_MAIN(MessageWindowTest)
#include "tst_messagewindow.moc"
