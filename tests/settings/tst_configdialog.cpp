// "Konfiguracja": opening, the option controls, "Zastosuj", "Anuluj", "OK"
// and the close box, against the bytes of konfig.dat.

#include "common/application.h"
#include "common/binrecord.h"
#include "configdialogdriver.h"
#include "results/resultsfile.h"
#include "settings/configlayout.h"
#include "settings/settingsrecord.h"
#include "common/controls.h"
#include "media/mediaplayer.h"
#include "settings/configdialog.h"
#include "support/exercisescreen.h"
#include "support/messageboxes.h"
#include "support/testfolder.h"

#include "app/course.h"
#include "app/mainmenuwindow.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace L = ConfigLayout;
namespace D = ConfigDialogDriver;
using D::find;

namespace {

// Not the defaults anywhere the dialog looks, with junk where it must not.
QByteArray customRecord()
{
    // Starts from valid defaults, then moves the options to layout 3, letter colour 4 and board
    // colour 4, so a dialog that ignored the file would show the wrong buttons.
    SettingsRecord record = SettingsRecord::defaults();
    record.setKeyClickSound(0);
    record.setKeyboardLayout(3);
    record.setLightKeyboard(0);
    record.setLetterColour(4);
    record.setBoardColour(4);
    record.setNumLockOff(1);
    record.setCurrentUser(QStringLiteral("Kasia"));
    QByteArray bytes = record.bytes();
    // Bytes 12 to 27 hold four numbers that "Zastosuj" rewrites as 1, 2, 3, 3. Starting them at 9
    // makes that rewrite visible.
    bytes.replace(12, 16, QByteArray::fromHex("09000000" "09000000" "09000000" "09000000"));
    // These bytes, and the one at 9, have to come through "Zastosuj" unchanged; recognisable
    // letters show up any code that clears them.
    bytes.replace(SettingsLayout::kSpareBytes, SettingsLayout::kSpareBytesSize,
                  QByteArray(SettingsLayout::kSpareBytesSize, 's'));
    bytes[9] = 'g';
    return bytes;
}

// Whether "Zastosuj" is enabled is how the tests see if the dialog thinks it holds unapplied
// changes.
bool applyEnabled(ConfigDialog& form)
{
    return find<QPushButton>(form, L::kApply.name)->isEnabled();
}

} // namespace

void initDesignResources();

// A slot ending in _data fills the table of rows for the test of the same name, which then runs
// once per row with fresh objects. The tests use a temporary course folder, so no test sees the
// konfig.dat of another.
class ConfigDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the first test, so the resources are in place by the time a form is
    // built.
    void initTestCase() { initDesignResources(); }
    void openingShowsTheFileOnTheFirstPage();
    void openingWithoutAFileCreatesTheDefaults();
    void applyThenCancelRestoresTheFileByteForByte();
    void applyAfterTheFileWasRemovedIsAnErrorAndCreatesNothing();
    void okAndTheCloseBoxWriteNothing_data();
    void okAndTheCloseBoxWriteNothing();
    void hotSpotsSelectTheirOptions_data();
    void hotSpotsSelectTheirOptions();
    void applyWritesSpareNumbersAndKeepsTheRest();
    void loginWindowOptionGreysOutRememberLastUser();
    void changesTakeEffectAtTheNextExerciseOpening();
    void theMainMenuRereadsTheSettings_data();
    void theMainMenuRereadsTheSettings();
    void everyCaptionFitsItsControl();
};

void ConfigDialogTest::openingShowsTheFileOnTheFirstPage()
{
    TestFolder folder;
    folder.write("konfig.dat", customRecord());
    ConfigDialog form;
    D::open(form);

    QCOMPARE(find<QTabWidget>(form, L::kTabs.name)->currentIndex(), 0);
    QVERIFY(!applyEnabled(form));
    QVERIFY(find<QCheckBox>(form, "CheckBox1")->isChecked());
    QVERIFY(!find<QCheckBox>(form, "CheckBox2")->isChecked());
    QVERIFY(find<QCheckBox>(form, "CheckBox5")->isChecked());
    // Button numbers run on across the groups: letter colours 1 to 5 are RadioButton6 to
    // RadioButton10, board colours 1 to 4 are RadioButton11 to RadioButton14. Letter colour 4 is
    // therefore RadioButton9 and board colour 4 is RadioButton14.
    QVERIFY(find<QRadioButton>(form, "RadioButton3")->isChecked());
    QVERIFY(find<QRadioButton>(form, "RadioButton5")->isChecked());
    QVERIFY(find<QRadioButton>(form, "RadioButton9")->isChecked());
    QVERIFY(find<QRadioButton>(form, "RadioButton14")->isChecked());
    QCOMPARE(find<QLabel>(form, "Label20")->text(), QStringLiteral("Kasia"));
    // Opening must not tidy an existing file: the 9s in bytes 12 to 27 are still there until
    // "Zastosuj".
    QCOMPARE(folder.read("konfig.dat"), customRecord());

    // Leaving on another page and opening again brings "Dźwięki" back, "Zastosuj" off.
    D::click(form, "CheckBox8");
    QVERIFY(applyEnabled(form));
    // The tick on CheckBox8 was not applied, so closing drops it and the second opening has to
    // take the state from the file again.
    form.close();
    D::open(form);
    QCOMPARE(find<QTabWidget>(form, L::kTabs.name)->currentIndex(), 0);
    QVERIFY(!applyEnabled(form));
    QVERIFY(!find<QCheckBox>(form, "CheckBox8")->isChecked());
}

void ConfigDialogTest::openingWithoutAFileCreatesTheDefaults()
{
    TestFolder folder;
    ConfigDialog form;
    D::open(form);
    // The file is written by the opening itself, before any button is pressed.
    QCOMPARE(folder.read("konfig.dat"), SettingsRecord::defaults().bytes());
    // The defaults seen as buttons: layout 1, letter colour 2 and board colour 1 are RadioButton1,
    // RadioButton7 and RadioButton11.
    QVERIFY(find<QRadioButton>(form, "RadioButton1")->isChecked());
    QVERIFY(find<QRadioButton>(form, "RadioButton4")->isChecked());
    QVERIFY(find<QRadioButton>(form, "RadioButton7")->isChecked());
    QVERIFY(find<QRadioButton>(form, "RadioButton11")->isChecked());
    QCOMPARE(find<QLabel>(form, "Label20")->text(), QStringLiteral("Anonim"));
    QVERIFY(!applyEnabled(form));
}

void ConfigDialogTest::applyThenCancelRestoresTheFileByteForByte()
{
    TestFolder folder;
    const QByteArray atOpening = customRecord();
    folder.write("konfig.dat", atOpening);
    ConfigDialog form;
    D::open(form);

    D::click(form, "CheckBox2");  // key sound on
    D::click(form, "Label8");     // yellow letters
    D::click(form, "Image1");     // layout 1
    D::click(form, L::kApply.name);
    // Read back from disk, so this checks what was written and not what the form shows.
    const SettingsRecord applied = SettingsFile::read();
    QCOMPARE(applied.keyClickSound(), 1);
    QCOMPARE(applied.letterColour(), 5);
    QCOMPARE(applied.keyboardLayout(), 1);
    QVERIFY(!applyEnabled(form));
    QVERIFY(form.isVisible()); // "Zastosuj" keeps the dialog open

    D::click(form, L::kCancel.name);
    QVERIFY(!form.isVisible());
    // "Zastosuj" also changed bytes 12 to 27 from 9, 9, 9, 9 to 1, 2, 3, 3. Putting back just the
    // three clicked options would leave those behind, so the whole record as it was at opening has
    // to return.
    QCOMPARE(folder.read("konfig.dat"), atOpening);
}

void ConfigDialogTest::applyAfterTheFileWasRemovedIsAnErrorAndCreatesNothing()
{
    TestFolder folder;
    folder.write("konfig.dat", customRecord());
    ConfigDialog form;
    D::open(form);
    // Removed after opening, because opening without a file would create the defaults and there
    // would be no error to see.
    QVERIFY(QFile::remove(folder.file("konfig.dat")));

    D::click(form, "CheckBox2");
    // Arranged before the click: the message box is modal, so the click does not return until
    // something has answered it. The result is read afterwards.
    const auto seen = MessageBoxes::answerNext(MessageBoxes::kDefaultButton);
    D::click(form, L::kApply.name);
    QCOMPARE(seen->caption, QStringLiteral("Błąd"));
    QVERIFY2(seen->text.contains(QStringLiteral("Plik: konfig.dat")), qPrintable(seen->text));
    // The wildcard and the Hidden flag also catch a temporary or backup file left beside the
    // missing konfig.dat.
    QVERIFY(QDir(folder.path()).entryList({QStringLiteral("konfig*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    // The handler stopped at the error: the dialog stays open with its changes.
    QVERIFY(form.isVisible());
    QVERIFY(applyEnabled(form));
}

void ConfigDialogTest::okAndTheCloseBoxWriteNothing_data()
{
    // Both ways of leaving share one expectation, so the row just selects how the dialog is
    // closed.
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("OK") << false;
    QTest::newRow("close box") << true;
}

void ConfigDialogTest::okAndTheCloseBoxWriteNothing()
{
    QFETCH(bool, closeBox);
    TestFolder folder;
    folder.write("konfig.dat", customRecord());
    ConfigDialog form;
    D::open(form);
    // Two unapplied changes, a check box and a radio button, so that both kinds of control are
    // seen to be dropped.
    D::click(form, "CheckBox2");
    D::click(form, "RadioButton12");
    if (closeBox)
        form.close();
    else
        D::click(form, L::kOk.name);
    QVERIFY(!form.isVisible());
    QCOMPARE(folder.read("konfig.dat"), customRecord());

    // The same form object is opened again: the discarded choices must not survive in its widgets
    // either. RadioButton14 is board colour 4 from the file, in place of the clicked
    // RadioButton12.
    D::open(form);
    QVERIFY(!find<QCheckBox>(form, "CheckBox2")->isChecked());
    QVERIFY(find<QRadioButton>(form, "RadioButton14")->isChecked());
}

void ConfigDialogTest::hotSpotsSelectTheirOptions_data()
{
    // A row names the spot to click, the radio button it must select, and the offset and value
    // that "Zastosuj" must then store. Layout 3, letter colour 4 and board colour 4 have no row
    // because customRecord already holds them, so selecting them would show no change.
    QTest::addColumn<QString>("hotSpot");
    QTest::addColumn<QString>("radioButton");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    const int letters = SettingsLayout::kLetterColour;
    const int board = SettingsLayout::kBoardColour;
    const int layout = SettingsLayout::kKeyboardLayout;
    QTest::newRow("black swatch") << "Label4" << "RadioButton6" << letters << 1;
    QTest::newRow("maroon swatch") << "Label5" << "RadioButton7" << letters << 2;
    QTest::newRow("navy swatch") << "Label6" << "RadioButton8" << letters << 3;
    QTest::newRow("yellow swatch selects żółty") << "Label8" << "RadioButton10" << letters << 5;
    QTest::newRow("white board swatch") << "Label9" << "RadioButton11" << board << 1;
    QTest::newRow("light blue board swatch") << "Label10" << "RadioButton12" << board << 2;
    QTest::newRow("grey board swatch") << "Label11" << "RadioButton13" << board << 3;
    QTest::newRow("picture of layout 1") << "Image1" << "RadioButton1" << layout << 1;
    QTest::newRow("picture of layout 2") << "Image2" << "RadioButton2" << layout << 2;
    QTest::newRow("picture of layout 4") << "Image4" << "RadioButton15" << layout << 4;
}

void ConfigDialogTest::hotSpotsSelectTheirOptions()
{
    QFETCH(QString, hotSpot);
    QFETCH(QString, radioButton);
    QFETCH(int, offset);
    QFETCH(int, value);
    TestFolder folder;
    folder.write("konfig.dat", customRecord());
    ConfigDialog form;
    D::open(form);

    // The click lands on the swatch or picture, not on the radio button, so the selection below
    // can come only from the hot spot's own handling.
    D::click(form, qPrintable(hotSpot));
    QVERIFY(find<QRadioButton>(form, qPrintable(radioButton))->isChecked());
    QVERIFY(applyEnabled(form));
    // Selecting an option changes the form alone; the file waits for "Zastosuj".
    QCOMPARE(folder.read("konfig.dat"), customRecord());
    D::click(form, L::kApply.name);
    // The expected file is the original with two edits: the option's number and bytes 12 to 27.
    // For the yellow swatch the letter colour goes from 4 to 5. Comparing the whole record shows
    // that no other option moved.
    QByteArray expected = customRecord();
    Record::writeInt32(expected, offset, value);
    expected.replace(12, 16, QByteArray::fromHex("01000000" "02000000" "03000000" "03000000"));
    QCOMPARE(folder.read("konfig.dat").toHex(' '), expected.toHex(' '));
}

void ConfigDialogTest::applyWritesSpareNumbersAndKeepsTheRest()
{
    TestFolder folder;
    const QByteArray bytes = customRecord();
    folder.write("konfig.dat", bytes);
    ConfigDialog form;
    D::open(form);

    // The two clicks take the box from 0 to 1 and back to 0, yet "Zastosuj" stays enabled, as it
    // follows clicks and not a difference from the file. Otherwise the next click would do nothing
    // and bytes 12 to 27 would still be 9s.
    D::click(form, "CheckBox2"); // only to enable "Zastosuj"
    D::click(form, "CheckBox2");
    D::click(form, L::kApply.name);
    QByteArray expected = bytes;
    expected.replace(12, 16, QByteArray::fromHex("01000000" "02000000" "03000000" "03000000"));
    QCOMPARE(folder.read("konfig.dat").toHex(' '), expected.toHex(' '));
}

void ConfigDialogTest::loginWindowOptionGreysOutRememberLastUser()
{
    TestFolder folder;
    SettingsRecord record = SettingsRecord::defaults();
    // Ticked at the start, so that greying the box out has a tick it could lose.
    record.setRememberLastUser(1);
    folder.write("konfig.dat", record.bytes());
    ConfigDialog form;
    D::open(form);
    auto* showLogin = find<QCheckBox>(form, "CheckBox10");
    auto* remember = find<QCheckBox>(form, "CheckBox9");
    QVERIFY(remember->isEnabled());

    D::click(form, "CheckBox10");
    QVERIFY(showLogin->isChecked());
    QVERIFY(!remember->isEnabled());
    QVERIFY(remember->isChecked()); // greyed out, tick kept
    QVERIFY(applyEnabled(form));
    D::click(form, "CheckBox9");
    QVERIFY(remember->isChecked()); // a greyed-out box does not react

    D::click(form, L::kApply.name);
    QCOMPARE(SettingsFile::read().showLoginAtStart(), 1);
    // A greyed-out box is still saved with its tick, so the choice is there when the login window
    // is turned off again.
    QCOMPARE(SettingsFile::read().rememberLastUser(), 1);

    // The order matters: CheckBox9 reacts to a click only after CheckBox10 has been cleared.
    D::click(form, "CheckBox10");
    QVERIFY(remember->isEnabled());
    D::click(form, "CheckBox9");
    D::click(form, L::kApply.name);
    QCOMPARE(SettingsFile::read().showLoginAtStart(), 0);
    QCOMPARE(SettingsFile::read().rememberLastUser(), 0);

    // Opening with the login window on greys it out from the start.
    SettingsFile::update([](SettingsRecord& r) { r.setShowLoginAtStart(1); });
    // The form is still on screen, since "Zastosuj" does not close it. The reload therefore has to
    // come from ConfigDialog::open and not from the window being shown.
    D::open(form);
    QVERIFY(!remember->isEnabled());
}

void ConfigDialogTest::changesTakeEffectAtTheNextExerciseOpening()
{
    ExerciseScreen screen(1, {0}, {QStringLiteral("ed_3"), QStringLiteral("fx_key"), QStringLiteral("fx_snd")});
    QVERIFY(screen.exposed());
    // Whether this player is open stands for "a key sound was played", so no audio has to be
    // heard. The same player is checked again after the exercise is reopened.
    MediaPlayer* keySound = controlOf<MediaPlayer>(screen.form, QStringLiteral("MediaPlayer1"));
    screen.start();
    screen.type(u'f');
    QVERIFY(keySound->isOpen()); // the key sound of a correct key
    // Closed by hand, or the last check of the test would see the sound of this first key.
    keySound->close();

    ConfigDialog dialog;
    D::open(dialog);
    D::click(dialog, "CheckBox2"); // "odgłos stukania klawiszy" off
    D::click(dialog, "Label8");    // yellow letters
    // "Zastosuj" has to come before "OK", which closes the dialog without writing.
    D::click(dialog, L::kApply.name);
    D::click(dialog, L::kOk.name);
    QCOMPARE(screen.form.settings().keyClickSound(), 1); // the open exercise keeps its copy

    // The menu opens the next exercise.
    screen.form.open(1);
    QCOMPARE(screen.form.settings().keyClickSound(), 0);
    // Letter colour 5, chosen through Label8, reaches the text as pure yellow.
    QCOMPARE(screen.target()->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    screen.start();
    screen.type(u'f');
    // One typed character and no error show that the key was accepted as correct, so the silence
    // below comes from the setting and not from a rejected key.
    QCOMPARE(screen.state().TypedCount, 1);
    QCOMPARE(screen.state().ErrorCount, 0);
    QVERIFY(!keySound->isOpen());
}

void ConfigDialogTest::theMainMenuRereadsTheSettings_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("rereads");
    // The first column lists the controls to click in order; the second says whether the menu must
    // have reread konfig.dat afterwards.
    QTest::newRow("Zastosuj") << QStringList{"CheckBox1", L::kApply.name} << true;
    QTest::newRow("Anuluj") << QStringList{L::kCancel.name} << true;
    QTest::newRow("OK") << QStringList{L::kOk.name} << true;
    QTest::newRow("Zaloguj") << QStringList{"Edit1", "Button4"} << true;
    // An empty list stands for closing the window without pressing anything.
    QTest::newRow("close box") << QStringList{} << false;
    // Deleting the user changes data on disk but is not expected to announce new settings, even
    // though the user is the current one.
    QTest::newRow("deleting the current user") << QStringList{"StringGrid1", "Button6"} << false;
}

void ConfigDialogTest::theMainMenuRereadsTheSettings()
{
    QFETCH(QStringList, clicks);
    QFETCH(bool, rereads);
    TestFolder folder;
    SettingsRecord settings = SettingsRecord::defaults();
    settings.setCurrentUser(QStringLiteral("Kasia"));
    SettingsFile::create(settings);
    ResultsFile::CreateResultsFile();
    ResultsFile::AddUser(QStringLiteral("Kasia"));
    Course course;
    // Menu and dialog come from one Course, because the test is about the connection between them;
    // a dialog built on its own would have no menu listening.
    MainMenuWindow* menu = course.mainMenu();
    ConfigDialog& form = *course.config();
    QSignalSpy changed(&form, &ConfigDialog::settingsChanged);
    // Gives the menu a known copy to hold on to. Without a later reread it keeps this one, which
    // lacks the 'm' written below.
    menu->readSettings();
    // konfig.dat changes behind the menu's back: only a reread shows it.
    QByteArray bytes = folder.read("konfig.dat");
    // A spare byte serves as the marker because "Zastosuj" leaves those bytes alone. It is written
    // before the dialog opens, so "Anuluj" also restores a file that contains it.
    bytes[SettingsLayout::kSpareBytes] = 'm';
    folder.write("konfig.dat", bytes);

    D::open(form);
    for (const QString& name : clicks) {
        if (name == QLatin1String("Edit1")) {
            D::click(form, "Edit1");
            D::type(find<QLineEdit>(form, "Edit1"), QStringLiteral("Kasia"));
        } else if (name == QLatin1String("StringGrid1")) {
            // The table needs its own route: D::click would press the centre of the whole grid,
            // not a chosen row. Page 4 is the fifth tab.
            D::clickTab(form, 4);
            auto* grid = find<QTableWidget>(form, "StringGrid1");
            // visualRect gives viewport coordinates, so the click goes to the viewport and not to
            // the table around it. Index (1, 1) is the second row and second column.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(1, 1)).center());
        } else {
            D::click(form, qPrintable(name));
        }
    }
    if (clicks.isEmpty())
        form.close();
    // Guards the comparison below: had the file been reset to the defaults on the way, the marker
    // would be gone and equality would prove little.
    QVERIFY(folder.read("konfig.dat") != SettingsRecord::defaults().bytes());
    // With the close box the file has the 'm' and the menu's copy does not, so the two differ and
    // match the expected false. After "Zastosuj" both have it.
    QCOMPARE(menu->settings() == SettingsFile::read(), rereads);
    // Checks whether the signal came at all, not how often, since a row may cause more than one.
    QCOMPARE(!changed.isEmpty(), rereads);
}

void ConfigDialogTest::everyCaptionFitsItsControl()
{
    TestFolder folder;
    // A list longer than its box, with a name of 15 wide letters.
    ResultsFile::CreateResultsFile();
    // The Polish names need fromUtf8 to arrive as single letters.
    for (const char* name : {"Kasia", "WWWWWWWWWWWWWWW", "Żaneta", "Ola", "Ewa", "Jan", "Łucja"})
        ResultsFile::AddUser(QString::fromUtf8(name));
    ConfigDialog form;
    D::open(form);
    const QByteArray grabDir = qgetenv("ORBIKA_GRAB_DIR");
    auto* tabs = find<QTabWidget>(form, L::kTabs.name);
    // Collects the misfits of all pages, so that one run reports them together instead of stopping
    // at the first.
    QStringList clipped;
    // A tab bar wider than its box cannot show its titles in full.
    if (tabs->tabBar()->sizeHint().width() > L::kTabs.rect.width())
        clipped << QStringLiteral("the page titles");

    for (int page = 0; page < tabs->count(); ++page) {
        // The page is brought to the front first, so its widgets are laid out and visible when
        // they are measured and grabbed.
        D::clickTab(form, page);
        QWidget* sheet = tabs->widget(page);
        for (const L::Control& c : L::kControls) {
            auto* widget = form.findChild<QWidget*>(QString::fromUtf8(c.name));
            // The table covers all pages; keep the controls on this one, including those nested in
            // group boxes.
            if (!sheet->isAncestorOf(widget))
                continue;
            const QString name = QString::fromUtf8(c.name);
            // geometry() is in the parent's coordinates and the parent's rect() starts at 0,0, so
            // the two can be compared directly.
            if (!widget->parentWidget()->rect().contains(widget->geometry()))
                clipped << name + QStringLiteral(" (outside its parent)");
            // A wrapping label cannot be judged by its width: the question is how tall its text
            // becomes at the width the table gives it.
            if (auto* label = qobject_cast<QLabel*>(widget); label && label->wordWrap() &&
                                                             label->heightForWidth(c.rect.width()) > c.rect.height())
                clipped << name + QStringLiteral(" (%1 px high)").arg(label->heightForWidth(c.rect.width()));
            // The size hint takes in the indicator or button frame as well as the text, so a hint
            // wider than the table's rectangle means the caption is cut.
            if ((qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget) ||
                 qobject_cast<QPushButton*>(widget)) &&
                widget->sizeHint().width() > c.rect.width())
                clipped << name + QStringLiteral(" (%1 px wide)").arg(widget->sizeHint().width());
            // The title is measured by its text, with 16 pixels added for the frame around it: a
            // 90 pixel title needs a box at least 106 wide.
            if (auto* frame = qobject_cast<QGroupBox*>(widget);
                frame && frame->fontMetrics().horizontalAdvance(frame->title()) + 16 > c.rect.width())
                clipped << name;
        }
        // Pictures are saved only when the environment variable names a folder. Page 0 goes to
        // config_page1.png.
        if (!grabDir.isEmpty())
            form.grab().save(QString::fromLocal8Bit(grabDir) + QStringLiteral("/config_page%1.png").arg(page + 1));
    }
    // The message lists the misfits, with the measured size where one was taken.
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
}

// The course's application object, which turns an input/output error of a
// handler into the standard error box.
int main(int argc, char** argv)
{
    OrbikaApplication app(argc, argv);
    // Fixes fonts at 96 dpi before a form is created. The layout table is in pixels, so on a
    // screen with another resolution the text would grow or shrink against it and the caption test
    // would give a different answer.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    ConfigDialogTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_configdialog.moc"
