// The results window: the table of the current user's results, the
// last-recording box and the clear button, driven by real mouse events at the
// places of the layout table.

#include "common/application.h"
#include "common/controls.h"
#include "presentation/pages.h"
#include "presentation/presentationlayout.h"
#include "presentation/presentationwindow.h"
#include "results/resultsfile.h"
#include "results/resultslayout.h"
#include "results/resultswindow.h"
#include "results/stringgrid.h"
#include "settings/settingsrecord.h"
#include "media/mediaplayer.h"
#include "support/controlof.h"
#include "support/messageboxes.h"
#include "support/helpicon.h"
#include "support/testfolder.h"

#include <QAbstractButton>
#include <QDir>
#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace L = ResultsWindowLayout;

namespace {

// The time every recorded result gets. Its parts are below ten, so the table must show them
// padded, as 07.03.2024 and 09:05:03.
const QDateTime kWhen(QDate(2024, 3, 7), QTime(9, 5, 3));

} // namespace

// Each test writes konfig.dat and mostly wyniki.dat in a fresh folder, opens the window on them,
// and then compares its controls, or the bytes of the files, with what is expected. The data
// helpers must run before openTable(), which reads the current user's results, and the mouse
// helpers after it, since they need a window on screen.
class ResultsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tableLayout();
    void rowAndBoxAfterExercise10();
    void userWithoutAttempts();
    void userWithoutRecordSeesAnEmptyTable();
    void noResultsFileCreatesAnonim();
    void answeringNoLeavesTheFileUnchanged();
    void clearingKeepsTheUserAndTheFileSize();
    void hoverOfTheClearButton();
    void oneArrowAtATime();
    void iconsOpenAboutAndHelpAndReturnToTheMenu();
    void thePresentationOpensCleanAfterTheTable();

private:
    // konfig.dat names `name`, and so does the copy's learner (as after a start).
    void setCurrentUser(const QString& name);
    void openTable();
    void clickAt(const QRect& rect);
    void moveTo(const QRect& rect);
    // Column first, then row, with row 0 holding the headers. The control is looked up again on
    // each call, so a test keeps no pointer to it.
    QString cell1(int column, int row) const { return controlOf<StringGrid>(*form_, L::kExerciseGrid)->cell(column, row); }
    // Column 0 of the box holds the labels, so the value is read from column 1.
    QString cell2(int row) const { return controlOf<StringGrid>(*form_, L::kLastExerciseBox)->cell(1, row); }
    // Anonim first, then Jan with a finished exercise 10.
    void twoUsersJanFinished10();

    // Declared in the order of need: if they were destroyed without cleanup(), the form would
    // still go before the learner it was given, and the folder last.
    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<Learner> learner_;
    std::unique_ptr<ResultsWindow> form_;
};

void ResultsWindowTest::init()
{
    // The folder comes first because the results and settings files are used without a path and
    // read back through folder_, and the window is built with the folder in place.
    folder_ = std::make_unique<TestFolder>(QStringList{QStringLiteral("ed_1")});
    // RecordResult() takes no time of its own, so the clock is fixed here to make the date and
    // hour columns predictable.
    ResultsFile::setClock([] { return kWhen; });
    learner_ = std::make_unique<Learner>();
    form_ = std::make_unique<ResultsWindow>();
    form_->setLearner(*learner_);
}

void ResultsWindowTest::cleanup()
{
    // The reverse of init(): the window goes while its learner and the folder still exist.
    form_.reset();
    learner_.reset();
    // The clock is not a member of this object and would outlast the test, so the fixed one is
    // taken out here.
    ResultsFile::setClock({});
    folder_.reset();
}

void ResultsWindowTest::setCurrentUser(const QString& name)
{
    // Starting from the defaults means a second call in the same test changes the user without
    // keeping anything else of the earlier settings.
    SettingsRecord settings = SettingsRecord::defaults();
    settings.setCurrentUser(name);
    SettingsFile::create(settings);
    learner_->takeFrom(settings);
}

void ResultsWindowTest::openTable()
{
    // The contents are loaded before the window is shown. Waiting for the exposure matters because
    // clickAt() and moveTo() send their events to the native window, which must be on screen by
    // then.
    form_->openForCurrentUser();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void ResultsWindowTest::clickAt(const QRect& rect)
{
    // The event goes to the window, not to a control, so the topmost control at that point
    // receives it, as with a real mouse. The layout rectangles are in window coordinates and can
    // be used as they are.
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, rect.center());
}

void ResultsWindowTest::moveTo(const QRect& rect)
{
    QTest::mouseMove(form_->windowHandle(), rect.center());
}

void ResultsWindowTest::twoUsersJanFinished10()
{
    // The order fixes the record numbers: Anonim is record 0 and Jan record 1, and a user added
    // later, such as Zoja, becomes record 2. The file and the user must exist before a result can
    // be recorded for him.
    ResultsFile::CreateResultsFile();
    ResultsFile::AddUser(QStringLiteral("Jan"));
    ResultsFile::RecordResult(QStringLiteral("Jan"), 10, 2, QStringLiteral("bardzo dobry"), QStringLiteral("98,5%"),
                              QStringLiteral("152 zn/min"));
    setCurrentUser(QStringLiteral("Jan"));
}

void ResultsWindowTest::tableLayout()
{
    twoUsersJanFinished10();
    openTable();
    StringGrid* g1 = controlOf<StringGrid>(*form_, L::kExerciseGrid);
    StringGrid* g2 = controlOf<StringGrid>(*form_, L::kLastExerciseBox);
    QCOMPARE(g1->geometry(), L::kExerciseGrid.rect);
    QCOMPARE(g2->geometry(), L::kLastExerciseBox.rect);
    // Nine columns as in ResultsTable's row, and 25 rows: one of headers and 24 exercises. The box
    // has one column of labels and one of values for its six rows.
    QCOMPARE(g1->columns(), 9);
    QCOMPARE(g1->rows(), 25);
    QCOMPARE(g2->columns(), 2);
    QCOMPARE(g2->rows(), 6);
    const QStringList headers{"Lekcja",   "Ćwiczenie",        "Materiał ćwiczenia", "Ocena",
                              "Precyzja", "Prędkość",         "Status ćwiczenia",   "Data wykonywania",
                              "Godzina wykonywania"};
    for (int c = 0; c < 9; ++c)
        QCOMPARE(cell1(c, 0), headers[c]);
    const QStringList labels{"Ostatnio wykonywana lekcja", "Numer ćwiczenia w lekcji", "Materiał ćwiczenia",
                             "Data wykonywania",           "Godzina wykonywania",      "Uzyskana ocena"};
    for (int r = 0; r < 6; ++r)
        QCOMPARE(g2->cell(0, r), labels[r]);
    // The grid's column 0 is drawn as the vertical header, so the view counts its own columns one
    // lower: the width at index 1 belongs to columnWidth(0), the one at index 8 to columnWidth(7).
    QCOMPARE(g1->verticalHeader()->width(), L::kGrid1ColumnWidths[0]);
    for (int c = 1; c < 9; ++c)
        QCOMPARE(g1->columnWidth(c - 1), L::kGrid1ColumnWidths[static_cast<std::size_t>(c)]);
    QCOMPARE(g1->rowHeight(0), L::kGrid1RowHeight);
    QCOMPARE(g2->verticalHeader()->width(), L::kGrid2ColumnWidths[0]);
    // The same shift as in the large table: the values are column 1 for cell() but column 0 for
    // the view.
    QCOMPARE(g2->columnWidth(0), L::kGrid2ColumnWidths[1]);
    QCOMPARE(g2->rowHeight(0), L::kGrid2RowHeight);
    QVERIFY(!g2->horizontalHeader()->isVisible());
    QCOMPARE(g1->cellColour(), QColor(234, 242, 234));
    QCOMPARE(g2->cellColour(), QColor(255, 221, 183));
    // The columns and rows exceed the table: it scrolls both ways; the box does not.
    QVERIFY(g1->horizontalScrollBar()->maximum() > 0);
    QVERIFY(g1->verticalScrollBar()->maximum() > 0);
    QVERIFY(!g2->horizontalScrollBar()->isVisible() && !g2->verticalScrollBar()->isVisible());

    // The cover hides the presentation's panel, and the clear button is there.
    for (QWidget* w : std::initializer_list<QWidget*>{controlOf<Shape>(*form_, L::kNavigationCover), controlOf<Shape>(*form_, L::kLastExerciseBackdrop), controlOf<Picture>(*form_, L::kClearButton), controlOf<HotSpot>(*form_, L::kClear)})
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    QVERIFY(controlOf<HotSpot>(*form_, L::kClear)->isEnabled());
    // Nothing under the cover takes a click: the pointer passes it to the bare panel picture.
    QWidget* under = form_->childAt(PresentationLayout::kNext.rect.center());
    // childAt() gives null where only the window itself lies under the point, which is as good
    // here as the panel picture. Any other control would mean that the covered button can still be
    // clicked.
    QVERIFY(!under || under == controlOf<Picture>(*form_, L::kNavigationPanel));
}

void ResultsWindowTest::rowAndBoxAfterExercise10()
{
    twoUsersJanFinished10();
    openTable();
    QCOMPARE(form_->windowTitle(), QStringLiteral("Zestawienie wyników ćwiczeń"));
    QCOMPARE(controlOf<TextLabel>(*form_, L::kTitle)->text(), QStringLiteral("Zestawienie wyników ćwiczeń (Jan)"));
    QCOMPARE(form_->tableUser(), QStringLiteral("Jan"));
    const QStringList row10{"2", "2", "klawisze 1 2 9 0", "bardzo dobry", "98,5%", "152 zn/min", "ćwiczenie zakończone",
                            "07.03.2024", "09:05:03"};
    // The header takes row 0, so the row number equals the exercise number. Exercise 10 is lesson
    // (10 - 1) / 8 + 1 = 2, exercise 9 % 8 + 1 = 2, hence the first two texts.
    for (int c = 0; c < 9; ++c)
        QCOMPARE(cell1(c, 10), row10[c]);
    const QStringList box{"2", "2", "klawisze 1 2 9 0", "07.03.2024", "09:05:03", "bardzo dobry"};
    // The box has its own order: after the material come the date and the hour, and the grade
    // stands last, in row 5.
    for (int r = 0; r < 6; ++r)
        QCOMPARE(cell2(r), box[r]);
    // Other rows hold only the catalogue columns.
    QCOMPARE(cell1(2, 9), QStringLiteral("klawisze [ ] 3 8 4 7"));
    QCOMPARE(cell1(3, 9), QString());
}

void ResultsWindowTest::userWithoutAttempts()
{
    // Jan's results stay in the file, so a mix-up of records would show his exercise 10 in Zoja's
    // table.
    twoUsersJanFinished10();
    ResultsFile::AddUser(QStringLiteral("Zoja"));
    setCurrentUser(QStringLiteral("Zoja"));
    openTable();
    QCOMPARE(controlOf<TextLabel>(*form_, L::kTitle)->text(), QStringLiteral("Zestawienie wyników ćwiczeń (Zoja)"));
    for (int n = 1; n <= 24; ++n) {
        // Integer division puts eight exercises in a lesson: row 8 is lesson 1 exercise 8, row 9
        // is lesson 2 exercise 1, and row 24 is lesson 3 exercise 8.
        QCOMPARE(cell1(0, n), QString::number((n - 1) / 8 + 1));
        QCOMPARE(cell1(1, n), QString::number((n - 1) % 8 + 1));
        QVERIFY(!cell1(2, n).isEmpty());
        // Columns 3 to 8 come from an attempt and must be blank. The first three describe the
        // exercise itself and are filled for any user with a record.
        for (int c = 3; c < 9; ++c)
            QVERIFY2(cell1(c, n).isEmpty(), qPrintable(QStringLiteral("row %1 column %2").arg(n).arg(c)));
    }
    QCOMPARE(cell1(2, 24), QStringLiteral("przepisywanie pełnych zdań"));
    // A record without attempts has 0 as its last lesson and exercise, and the box shows these as
    // digits, not as blanks.
    QCOMPARE(cell2(0), QStringLiteral("0"));
    QCOMPARE(cell2(1), QStringLiteral("0"));
    for (int r = 2; r < 6; ++r)
        QVERIFY(cell2(r).isEmpty());
}

void ResultsWindowTest::userWithoutRecordSeesAnEmptyTable()
{
    twoUsersJanFinished10();
    openTable();
    // Makes sure the grid really held Jan's grade, since otherwise the empty cell expected later
    // would prove nothing.
    QCOMPARE(cell1(3, 10), QStringLiteral("bardzo dobry"));
    form_->hide();

    // The current user has no record (deleted elsewhere): no message, and
    // nothing left over from Jan's table.
    setCurrentUser(QStringLiteral("Ewa"));
    // Taken before the second opening, to show that looking at a user without a record adds none
    // to the file.
    const QByteArray before = folder_->read(QStringLiteral("wyniki.dat"));
    openTable();
    QCOMPARE(controlOf<TextLabel>(*form_, L::kTitle)->text(), QStringLiteral("Zestawienie wyników ćwiczeń (Ewa)"));
    QCOMPARE(cell1(3, 10), QString());
    QCOMPARE(cell2(5), QString());
    // Only the results go; the header row must survive the emptying.
    QCOMPARE(cell1(4, 0), QStringLiteral("Precyzja"));
    QCOMPARE(folder_->read(QStringLiteral("wyniki.dat")), before);
}

void ResultsWindowTest::noResultsFileCreatesAnonim()
{
    setCurrentUser(QStringLiteral("Anonim"));
    const QByteArray settings = folder_->read(QStringLiteral("konfig.dat"));
    // The test depends on the file being absent, because it is openTable() that has to create it.
    QVERIFY(!folder_->exists(QStringLiteral("wyniki.dat")));
    openTable();
    // The whole file equals the bytes of one new record, so nothing stands before or after the
    // records. Creating it must not touch the settings either, which the last comparison checks.
    QCOMPARE(folder_->read(QStringLiteral("wyniki.dat")), ResultsFile::NewUserRecord(QStringLiteral("Anonim")).bytes());
    QCOMPARE(form_->tableUser(), QStringLiteral("Anonim"));
    QCOMPARE(controlOf<TextLabel>(*form_, L::kTitle)->text(), QStringLiteral("Zestawienie wyników ćwiczeń (Anonim)"));
    QCOMPARE(cell1(2, 1), QStringLiteral("klawisze A S D F Space"));
    QCOMPARE(cell1(3, 1), QString());
    QCOMPARE(cell2(0), QStringLiteral("0"));
    QCOMPARE(folder_->read(QStringLiteral("konfig.dat")), settings);
}

void ResultsWindowTest::answeringNoLeavesTheFileUnchanged()
{
    twoUsersJanFinished10();
    openTable();
    const QByteArray before = folder_->read(QStringLiteral("wyniki.dat"));
    // The answer is prepared before the click because the question opens while the click is
    // handled. When clickAt() returns, the box has been answered and its caption and text can be
    // read.
    const auto no = MessageBoxes::answerNext(QMessageBox::No, QStringLiteral("QuestionBox"));
    clickAt(L::kClear.rect);
    QCOMPARE(no->caption, QStringLiteral("Zestawienie wyników ćwiczeń"));
    QCOMPARE(no->text, QStringLiteral("Czy tabela z zestawieniem wyników ćwiczeń ma zostać wyczyszczona?"));
    QCOMPARE(folder_->read(QStringLiteral("wyniki.dat")), before);
    QCOMPARE(cell1(3, 10), QStringLiteral("bardzo dobry"));
}

void ResultsWindowTest::clearingKeepsTheUserAndTheFileSize()
{
    twoUsersJanFinished10();
    // A second user with results, stored after Jan, shows whether clearing stays within Jan's
    // record.
    ResultsFile::AddUser(QStringLiteral("Zoja"));
    ResultsFile::RecordResult(QStringLiteral("Zoja"), 3, 2, QStringLiteral("dobry"), QStringLiteral("90%"),
                              QStringLiteral("80 zn/min"));
    openTable();
    const QByteArray before = folder_->read(QStringLiteral("wyniki.dat"));
    const QStringList users = ResultsFile::ListUsers();
    {
        // The block ends the life of the prepared answer before the results are checked.
        const auto yes = MessageBoxes::answerNext(QMessageBox::Yes, QStringLiteral("QuestionBox"));
        clickAt(L::kClear.rect);
        QVERIFY(!yes->text.isEmpty());
    }
    // Clearing puts an empty record in the place of the old one and does not remove it. The size
    // and the order of users therefore stay, and record 2 is still Zoja's below.
    QCOMPARE(folder_->read(QStringLiteral("wyniki.dat")).size(), before.size());
    QCOMPARE(ResultsFile::ListUsers(), users);
    // Comparing with the entry of a new record covers all that the comparison of entries looks at,
    // not only the grade.
    QCOMPARE(ResultsFile::ReadUserRecord(1).entry(10), ResultsFile::NewUserRecord(QStringLiteral("Jan")).entry(10));
    QCOMPARE(ResultsFile::ReadUserRecord(1).lastLesson(), 0);
    // The others keep their results.
    QCOMPARE(ResultsFile::ReadUserRecord(2).entry(3).Grade, QStringLiteral("dobry"));
    // The table shows the cleared record.
    QCOMPARE(cell1(2, 10), QStringLiteral("klawisze 1 2 9 0"));
    // Read without another openTable(), so the window itself must have refreshed the grid after
    // the clearing.
    QCOMPARE(cell1(3, 10), QString());
    QCOMPARE(cell1(6, 10), QString());
    QCOMPARE(cell2(0), QStringLiteral("0"));
    QCOMPARE(cell2(5), QString());
}

void ResultsWindowTest::hoverOfTheClearButton()
{
    twoUsersJanFinished10();
    openTable();
    QVERIFY(!controlOf<Picture>(*form_, L::kClearArrow)->isVisible());
    moveTo(L::kTitleBar.rect); // a move to where the pointer already is would not count
    moveTo(L::kClear.rect);
    QVERIFY(controlOf<Picture>(*form_, L::kClearArrow)->isVisible());
    // The picture of the button is larger than its hot spot. The centre of this small square is 3
    // pixels right of the picture's left edge and 3 above its bottom edge, inside the picture but
    // outside the hot spot.
    moveTo(QRect(L::kClearButton.rect.left() + 2, L::kClearButton.rect.bottom() - 4, 4, 4)); // the button's rim, off the hot spot
    QVERIFY(!controlOf<Picture>(*form_, L::kClearArrow)->isVisible());
    moveTo(L::kClear.rect);
    QVERIFY(controlOf<Picture>(*form_, L::kClearArrow)->isVisible());
    // This time the pointer leaves for another control altogether, and the arrow must go as well.
    moveTo(L::kNavigationCover.rect);
    QVERIFY(!controlOf<Picture>(*form_, L::kClearArrow)->isVisible());
}

// A quick pointer jumps from one button straight onto another, over no rim:
// the arrow of the button it left goes as the new one's comes.
void ResultsWindowTest::oneArrowAtATime()
{
    twoUsersJanFinished10();
    openTable();
    // Each hot spot is paired with the arrow it shows. The loops take all six ordered pairs of
    // different buttons and check the three arrows after each jump.
    const std::pair<Place, Place> buttons[] = {{L::kClear, L::kClearArrow},
                                               {L::kProgressToggle, L::kProgressArrow},
                                               {L::kExport, L::kExportArrow}};
    moveTo(L::kTitleBar.rect);
    for (const auto& from : buttons) {
        for (const auto& to : buttons) {
            // Places are told apart by their address in the array, so no comparison of their
            // contents is needed. This works because the loops bind references and not copies.
            if (&from == &to)
                continue;
            // The pointer may already be here: the round from the second button ends on the third,
            // which is the next to start from. Its arrow is on by then, so a move that does not
            // count does no harm.
            moveTo(from.first.rect);
            moveTo(to.first.rect);
            for (const auto& [spot, arrow] : buttons)
                QVERIFY2(controlOf<Picture>(*form_, arrow)->isVisible() == (&to.second == &arrow),
                         qPrintable(QStringLiteral("from %1 to %2: arrow %3")
                                        .arg(QLatin1String(from.first.name), QLatin1String(to.first.name),
                                             QLatin1String(arrow.name))));
        }
    }
}

// The table and the presentations are two windows: what one shows leaves
// the other as it was. The presentation opened right after the table (the
// pointer last on the clear button) starts clean at its first page, and the
// table opened again starts at its table, with no highlight left over.
void ResultsWindowTest::iconsOpenAboutAndHelpAndReturnToTheMenu()
{
    // Any file opens the cue player; whether it sounds plays no part here.
    QDir(folder_->path()).mkpath(QStringLiteral("fx_snd"));
    folder_->write(QStringLiteral("fx_snd/key_kli1.wav"), QByteArray("RIFF"));
    twoUsersJanFinished10();
    openTable();
    // The window only asks for the About box by a signal and stays open itself, so the test counts
    // the signals.
    QSignalSpy about(form_.get(), &ResultsWindow::aboutRequested);
    clickAt(L::kAbout.rect);
    QCOMPARE(about.count(), 1);
    QVERIFY(form_->isVisible());
    // The click is passed as a function, so that the helper decides when it happens and can
    // prepare for it.
    verifyHelpIcon(*folder_, [&] { clickAt(L::kHelp.rect); });
    QVERIFY(form_->isVisible());
    MediaPlayer* cues = controlOf<MediaPlayer>(*form_, QStringLiteral("MediaPlayer1"));
    // Closed by hand because an earlier click may have opened it. If the player is open after the
    // next click, that click did it.
    cues->close();
    clickAt(L::kBackToMenu.rect);
    QVERIFY(!form_->isVisible());
    QVERIFY(cues->isOpen()); // the click cue of the back arrow
    QCOMPARE(cues->fileName(), folder_->file(QStringLiteral("fx_snd/key_kli1.wav")));
    // Neither the help icon nor the back arrow may send the About signal, so the count is still 1.
    QCOMPARE(about.count(), 1);
}

void ResultsWindowTest::thePresentationOpensCleanAfterTheTable()
{
    namespace P = PresentationLayout;
    // init() provides only ed_1; this test also opens presentations and adds ed_2 before the first
    // of them is made.
    folder_->linkAsset(QStringLiteral("ed_2"));
    twoUsersJanFinished10();
    openTable();
    moveTo(L::kClear.rect);
    QVERIFY(controlOf<Picture>(*form_, L::kClearArrow)->isVisible());
    // Moved here before the click so that the window is hidden with the back arrow's highlight on.
    // That is the state which must be gone at the next opening.
    moveTo(L::kBackToMenu.rect);
    QVERIFY(controlOf<Picture>(*form_, L::kBackToMenuHighlight)->isVisible());
    clickAt(L::kBackToMenu.rect);
    QVERIFY(!form_->isVisible());

    PresentationWindow presentation;
    presentation.open(Presentations::kKeyboard);
    presentation.show();
    QVERIFY(QTest::qWaitForWindowExposed(&presentation));
    QCOMPARE(presentation.windowTitle(), QStringLiteral("Klawiatura PC"));
    QCOMPARE(controlOf<TextLabel>(presentation, P::kTitle)->text(), QStringLiteral("Klawiatura PC"));
    QCOMPARE(presentation.pageIndex(), 0);
    // On the first page there is nothing to go back to, so the picture of the disabled previous
    // button is shown, while the disabled pictures of the next and film buttons are not.
    for (QWidget* w : std::initializer_list<QWidget*>{controlOf<Picture>(presentation, P::kIllustration), controlOf<Picture>(presentation, P::kTextPicture), controlOf<HotSpot>(presentation, P::kFilmButton), controlOf<HotSpot>(presentation, P::kNext),
                                                      controlOf<Picture>(presentation, P::kNavigationPanel), controlOf<Picture>(presentation, P::kPreviousOff)})
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    for (QWidget* w : std::initializer_list<QWidget*>{controlOf<Picture>(presentation, P::kBackToMenuHighlight), controlOf<Picture>(presentation, P::kNextOff), controlOf<Picture>(presentation, P::kFilmButtonOff)})
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    // Sent to this window directly, because clickAt() always aims at the results window.
    QTest::mouseClick(presentation.windowHandle(), Qt::LeftButton, {}, P::kNext.rect.center());
    QCOMPARE(presentation.pageIndex(), 1);
    // The results window is hidden but still exists, and turning a page in the other window must
    // not change its title.
    QCOMPARE(controlOf<TextLabel>(*form_, L::kTitle)->text(), QStringLiteral("Zestawienie wyników ćwiczeń (Jan)"));

    // The other presentation's title never reaches the table, and the
    // table opens again without the highlights it was left with.
    presentation.open(Presentations::kWorkstation);
    // Jan is still the current user in the settings, so the same title is expected without another
    // setCurrentUser().
    openTable();
    QCOMPARE(form_->windowTitle(), QStringLiteral("Zestawienie wyników ćwiczeń"));
    QCOMPARE(controlOf<TextLabel>(*form_, L::kTitle)->text(), QStringLiteral("Zestawienie wyników ćwiczeń (Jan)"));
    QVERIFY(!controlOf<Picture>(*form_, L::kBackToMenuHighlight)->isVisible());
    QVERIFY(!controlOf<Picture>(*form_, L::kClearArrow)->isVisible());
    QVERIFY(controlOf<StringGrid>(*form_, L::kExerciseGrid)->isVisible());
    // The check in the other direction: opening the table leaves the title of the presentation
    // alone.
    QCOMPARE(presentation.windowTitle(), QStringLiteral("Stanowisko pracy"));
}

int main(int argc, char** argv)
{
    // A main() of its own, because QTEST_MAIN would create a standard application object instead
    // of this one. It must exist before any widget and is destroyed after the test object. The
    // number of failed tests becomes the exit code, so 0 means success.
    OrbikaApplication app(argc, argv);
    ResultsWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resultswindow.moc"
