// Opening the exercise screen: open() reads konfig.dat and shows the keyboard
// picture of the layout, shade and hands choice (or the empty keyboard), places
// the outlines that move with the layout, colours the text and the board and
// puts the user's name in the title.

#include "common/controls.h"
#include "common/cp1250.h"
#include "common/ioerror.h"
#include "engine/keyboardgeometry.h"
#include "engine/exercisewindow.h"
#include "settings/learner.h"
#include "settings/settingsrecord.h"
#include "support/exercisecontrols.h"
#include "support/testfolder.h"

#include <QtTest>

namespace G = KeyboardGeometry;

namespace {

// Each call starts again from the defaults, so changes from an earlier call are not carried over.
// The bytes go straight into the file, which lets a test store values that no dialog would offer,
// such as layout 7.
void writeSettings(const TestFolder& folder, const std::function<void(SettingsRecord&)>& change)
{
    SettingsRecord record = SettingsRecord::defaults();
    change(record);
    folder.write(QStringLiteral("konfig.dat"), record.bytes());
}

// A label draws its text in the WindowText colour of its palette, so this is the colour the user
// sees.
QColor textColour(const QWidget* label)
{
    return label->palette().color(QPalette::WindowText);
}

// Collects the key outlines that are both visible and lit, and adds the Enter outline, a separate
// picture for which being visible is enough. isVisible() is false for every child of a window that
// has not been shown, so on a hidden form the list is empty whatever the drill does.
QList<QWidget*> visibleOutlines(const ExerciseWindow& form)
{
    QList<QWidget*> shown;
    for (const G::Outline& o : G::kOutlines)
        if (form.outline(o.shape)->isVisible() && form.outline(o.shape)->isLit())
            shown.append(form.outline(o.shape));
    if (controlOf<Picture>(form, ExerciseLayout::kEnterOutline)->isVisible())
        shown.append(controlOf<Picture>(form, ExerciseLayout::kEnterOutline));
    return shown;
}

} // namespace

// Each test writes konfig.dat, calls open() on an ExerciseWindow and looks at the resulting
// controls. The write has to come before open(), because that is when the window reads the file.
class KeyboardDisplayTest : public QObject {
    Q_OBJECT
private slots:
    void pictureAndOutlinesFollowTheSettings_data();
    void pictureAndOutlinesFollowTheSettings();
    void unknownLayoutKeepsPictureAndOutlines();
    void missingPictureStopsTheOpening();
    void previewOffNeverShowsAnOutline();
    void colours_data();
    void colours();
    void settingsAreReadAtEveryOpening();
    void titleCarriesTheUser();
};

void KeyboardDisplayTest::pictureAndOutlinesFollowTheSettings_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("light");
    QTest::addColumn<int>("hands");
    QTest::addColumn<int>("preview");
    QTest::addColumn<QString>("picture");

    // Four layouts in two shades, with and without hands, give sixteen rows, and each layout gets
    // one more with the preview off.
    for (int layout = 1; layout <= 4; ++layout) {
        for (const int light : {1, 0}) {
            for (const int hands : {0, 1}) {
                // The name is built from the layout number, "b" for light or "c" for dark, and "r"
                // when hands are shown. Layout 3, light, with hands gives klaw_t3br.bmp.
                const QString file = QStringLiteral("fx_key/klaw_t%1%2%3.bmp")
                                         .arg(layout)
                                         .arg(light ? "b" : "c")
                                         .arg(hands ? "r" : "");
                QTest::addRow("layout %d, %s, %s", layout, light ? "light" : "dark", hands ? "hands" : "no hands")
                    << layout << light << hands << 1 << file;
            }
        }
        // With the preview off the same empty keyboard is expected for each layout, but the
        // outlines still have to move to that layout's places.
        QTest::addRow("layout %d, preview off", layout)
            << layout << 1 << 0 << 0 << QStringLiteral("fx_key/klaw_brak.bmp");
    }
    // Flags count only as exactly 1 (or, for the preview, exactly 0).
    QTest::newRow("light flag 2 is dark") << 1 << 2 << 0 << 1 << QStringLiteral("fx_key/klaw_t1c.bmp");
    QTest::newRow("hands flag 2 is no hands") << 1 << 1 << 2 << 1 << QStringLiteral("fx_key/klaw_t1b.bmp");
    QTest::newRow("preview flag 2 is on") << 1 << 1 << 0 << 2 << QStringLiteral("fx_key/klaw_t1b.bmp");
}

void KeyboardDisplayTest::pictureAndOutlinesFollowTheSettings()
{
    QFETCH(int, layout);
    QFETCH(int, light);
    QFETCH(int, hands);
    QFETCH(int, preview);
    QFETCH(QString, picture);

    TestFolder folder({QStringLiteral("fx_key"), QStringLiteral("ed_3")});
    writeSettings(folder, [&](SettingsRecord& r) {
        r.setKeyboardLayout(layout);
        r.setLightKeyboard(static_cast<std::uint8_t>(light));
        r.setHandsView(static_cast<std::uint8_t>(hands));
        r.setKeyboardPreview(static_cast<std::uint8_t>(preview));
    });
    ExerciseWindow form;
    form.open(1);

    QCOMPARE(controlOf<Picture>(form, ExerciseLayout::kKeyboard)->loadedFile(), picture);
    // The file name alone would not show that an image was really loaded, so the pixmap is checked
    // too.
    QVERIFY(!controlOf<Picture>(form, ExerciseLayout::kKeyboard)->pixmap().isNull());
    QCOMPARE(form.keyboardPreviewOn(), preview != 0);

    // The three outlines that move with the layout, read from the placement
    // table; every other outline stays where the outline table puts it.
    const G::LayoutPlacement placement = *G::placement(layout);
    QCOMPARE(form.outline(G::kBackslash)->geometry(), placement.backslash);
    QCOMPARE(form.outline(G::kRightShift)->geometry(), placement.rightShift);
    QCOMPARE(form.outline(G::kBackspace)->geometry(), placement.backspace);
    for (const G::Outline& o : G::kOutlines)
        QCOMPARE(form.outline(o.shape)->geometry(), G::outlineRect(o.shape, layout));

    // The same places written out, so a slip in the tables themselves shows:
    // backslash, right Shift, Backspace, and the "a" key that never moves.
    struct Places {
        int layout;
        QRect backslash, rightShift, backspace;
    };
    // Layout 3 has no entry, so for it the loop below checks nothing. Its backslash and Backspace
    // are written out in unknownLayoutKeepsPictureAndOutlines().
    static const Places kWritten[] = {
        {1, {496, 176, 35, 35}, {533, 176, 59, 35}, {525, 73, 68, 35}},
        {2, {557, 176, 35, 35}, {496, 176, 60, 35}, {525, 73, 68, 35}},
        {4, {542, 108, 50, 35}, {495, 176, 98, 35}, {525, 73, 68, 35}},
    };
    for (const Places& p : kWritten) {
        if (p.layout != layout)
            continue;
        QCOMPARE(form.outline(G::kBackslash)->geometry(), p.backslash);
        QCOMPARE(form.outline(G::kRightShift)->geometry(), p.rightShift);
        QCOMPARE(form.outline(G::kBackspace)->geometry(), p.backspace);
    }
    QCOMPARE(form.outline(36)->geometry(), QRect(125, 142, 35, 35));
}

void KeyboardDisplayTest::unknownLayoutKeepsPictureAndOutlines()
{
    TestFolder folder({QStringLiteral("fx_key"), QStringLiteral("ed_3")});
    ExerciseWindow form;
    // Layout 3 comes first because its backslash lies elsewhere than in layouts 1, 2 and 4, at
    // 525, 73. If layout 7 fell back to one of those, the checks below would show it.
    writeSettings(folder, [](SettingsRecord& r) { r.setKeyboardLayout(3); });
    form.open(1);
    writeSettings(folder, [](SettingsRecord& r) { r.setKeyboardLayout(7); });
    form.open(1);

    QCOMPARE(controlOf<Picture>(form, ExerciseLayout::kKeyboard)->loadedFile(), QStringLiteral("fx_key/klaw_t3b.bmp"));
    QCOMPARE(form.outline(G::kBackslash)->geometry(), QRect(525, 73, 35, 35));
    QCOMPARE(form.outline(G::kBackspace)->geometry(), QRect(558, 73, 35, 35));
    // The number itself is kept as read and is not put back to 3 or to a default, so the settings
    // and the picture on the screen disagree from here on.
    QCOMPARE(form.settings().keyboardLayout(), 7);
}

void KeyboardDisplayTest::missingPictureStopsTheOpening()
{
    // With the preview off the layout's picture is still loaded first; when it
    // is missing the rest of the opening is not carried out.
    TestFolder folder({QStringLiteral("ed_3")});
    // fx_key is made by hand with only the empty keyboard in it. The defaults ask for
    // klaw_t1b.bmp, so that is the picture that is missing.
    QDir(folder.path()).mkpath(QStringLiteral("fx_key"));
    folder.linkAsset(QStringLiteral("fx_key/klaw_brak.bmp"));
    QVERIFY(folder.exists(QStringLiteral("fx_key/klaw_brak.bmp")));
    writeSettings(folder, [](SettingsRecord& r) {
        r.setKeyboardPreview(0);
        // Yellow is chosen because the default letter colour is the same maroon as the design.
        // With the default, the colour check at the end could not tell whether the colouring had
        // been reached.
        r.setLetterColour(5);
    });
    ExerciseWindow form;
    // Set beforehand, so a title that still reads the same shows that the opening stopped before
    // it.
    controlOf<TextLabel>(form, ExerciseLayout::kTitle)->setText(QStringLiteral("Lekcja 1, ćwiczenie nr 1"));
    QVERIFY_THROWS_EXCEPTION(IoError, form.open(1));
    // The empty keyboard is there and the preview is off, yet it is not shown either: the failed
    // load comes first and the exception leaves open().
    QVERIFY(controlOf<Picture>(form, ExerciseLayout::kKeyboard)->loadedFile().isEmpty());
    QCOMPARE(controlOf<TextLabel>(form, ExerciseLayout::kTitle)->text(), QStringLiteral("Lekcja 1, ćwiczenie nr 1"));
    QCOMPARE(textColour(controlOf<TextLabel>(form, ExerciseLayout::kTarget)), QColor(128, 0, 0));
}

void KeyboardDisplayTest::previewOffNeverShowsAnOutline()
{
    TestFolder folder({QStringLiteral("fx_key"), QStringLiteral("ed_3")});
    writeSettings(folder, [](SettingsRecord& r) { r.setKeyboardPreview(0); });
    // The home row, capitals with Shift, Polish letters with right Alt, and
    // the review of them all: every kind of outline a drill asks for.
    for (const int exercise : {1, 13, 17, 19, 20}) {
        ExerciseWindow form;
        form.open(exercise);
        // The window must really be on the screen, or visibleOutlines() would be empty for the
        // wrong reason.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(controlOf<Picture>(form, ExerciseLayout::kKeyboard)->loadedFile(),
                 QStringLiteral("fx_key/klaw_brak.bmp"));
        QVERIFY(visibleOutlines(form).isEmpty());

        // A run: right and wrong keys; the drills ask for outlines at every target.
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                          controlOf<HotSpot>(form, ExerciseLayout::kStartStop)->geometry().center());
        // A target shows that the run has started. Without this check the empty outline lists
        // below could mean only that no drill was running.
        QVERIFY(!controlOf<TextLabel>(form, ExerciseLayout::kTarget)->text().isEmpty());
        for (int key = 0; key < 12; ++key) {
            // The state keeps the target as a byte in code page 1250, so it is decoded before it
            // can be typed. It is read afresh for each key, since the target moves on.
            const QChar target = Cp1250::decodeByte(form.state().TargetKey);
            // Keys 2, 5, 8 and 11 are typed wrongly as "~", which gives the 4 errors out of 12
            // counted below.
            const QChar typed = key % 3 == 2 ? QChar(u'~') : target;
            Qt::KeyboardModifiers modifiers;
            // Capitals get Shift, and characters beyond ASCII get the right Alt modifier. A letter
            // such as "Ł" gets both.
            if (typed.isUpper())
                modifiers |= Qt::ShiftModifier;
            if (typed.unicode() > 0x7f)
                modifiers |= Qt::GroupSwitchModifier;
            // Qt numbers its letter keys by the capital's code, hence toUpper(). The character as
            // typed, small or capital, travels in the text of the event.
            QTest::sendKeyEvent(QTest::Click, &form, static_cast<Qt::Key>(typed.toUpper().unicode()), QString(typed),
                                modifiers);
            QCOMPARE(visibleOutlines(form), QList<QWidget*>());
        }
        // The counts show that all twelve keys reached the drill, so the outlines stayed dark
        // during a real run.
        QCOMPARE(form.state().TypedCount, 12);
        QCOMPARE(form.state().ErrorCount, 4);
    }
}

void KeyboardDisplayTest::colours_data()
{
    QTest::addColumn<int>("letter");
    QTest::addColumn<int>("board");
    QTest::addColumn<QColor>("letterColour");
    QTest::addColumn<QColor>("boardColour");
    QTest::addColumn<int>("boardStyle");

    // The style column is an int, so the brush styles are converted on the way in and compared as
    // numbers in the test.
    const int solid = Qt::SolidPattern;
    QTest::newRow("black on white") << 1 << 1 << QColor(0, 0, 0) << QColor(255, 255, 255) << solid;
    QTest::newRow("maroon on light blue") << 2 << 2 << QColor(128, 0, 0) << QColor(0, 255, 255) << solid;
    QTest::newRow("navy on grey") << 3 << 3 << QColor(0, 0, 128) << QColor(128, 128, 128) << solid;
    QTest::newRow("green on silver cross-hatch")
        << 4 << 4 << QColor(0, 128, 0) << QColor(192, 192, 192) << int(Qt::CrossPattern);
    QTest::newRow("yellow on white") << 5 << 1 << QColor(255, 255, 0) << QColor(255, 255, 255) << solid;
    // Values no reader knows leave the design colours: maroon text, white board.
    QTest::newRow("letter 0 and board 5 unknown") << 0 << 5 << QColor(128, 0, 0) << QColor(255, 255, 255) << solid;
    QTest::newRow("letter 6 and board -1 unknown") << 6 << -1 << QColor(128, 0, 0) << QColor(255, 255, 255) << solid;
}

void KeyboardDisplayTest::colours()
{
    QFETCH(int, letter);
    QFETCH(int, board);
    QFETCH(QColor, letterColour);
    QFETCH(QColor, boardColour);
    QFETCH(int, boardStyle);

    TestFolder folder({QStringLiteral("fx_key"), QStringLiteral("ed_3")});
    writeSettings(folder, [&](SettingsRecord& r) {
        r.setLetterColour(letter);
        r.setBoardColour(board);
    });
    ExerciseWindow form;
    form.open(1);
    QCOMPARE(textColour(controlOf<TextLabel>(form, ExerciseLayout::kTarget)), letterColour);
    // Each text line of the exercise has its own palette, so colouring the target label alone
    // would not be enough.
    for (const QWidget* line : textLinesOf(form))
        QCOMPARE(textColour(line), letterColour);
    QCOMPARE(controlOf<Shape>(form, ExerciseLayout::kBoard)->brushColour(), boardColour);
    QCOMPARE(int(controlOf<Shape>(form, ExerciseLayout::kBoard)->brushStyle()), boardStyle);
}

void KeyboardDisplayTest::settingsAreReadAtEveryOpening()
{
    TestFolder folder({QStringLiteral("fx_key"), QStringLiteral("ed_3")});
    ExerciseWindow form;
    writeSettings(folder, [](SettingsRecord& r) { r.setLightKeyboard(0); });
    form.open(1);
    QCOMPARE(controlOf<Picture>(form, ExerciseLayout::kKeyboard)->loadedFile(), QStringLiteral("fx_key/klaw_t1c.bmp"));

    // The write starts from the defaults, so the dark shade set above is gone again and the light
    // picture of layout 2 is expected.
    writeSettings(folder, [](SettingsRecord& r) { r.setKeyboardLayout(2); });
    form.open(1);
    QCOMPARE(controlOf<Picture>(form, ExerciseLayout::kKeyboard)->loadedFile(), QStringLiteral("fx_key/klaw_t2b.bmp"));

    // A missing file keeps the copy read before.
    QFile::remove(folder.file(QStringLiteral("konfig.dat")));
    form.open(1);
    QCOMPARE(controlOf<Picture>(form, ExerciseLayout::kKeyboard)->loadedFile(), QStringLiteral("fx_key/klaw_t2b.bmp"));
    // Opening only reads: it must not write a new konfig.dat in place of the missing one.
    QVERIFY(!folder.exists(QStringLiteral("konfig.dat")));
}

void KeyboardDisplayTest::titleCarriesTheUser()
{
    TestFolder folder({QStringLiteral("fx_key"), QStringLiteral("ed_3")});
    // Changes nothing, so the file holds the plain defaults.
    writeSettings(folder, [](SettingsRecord&) {});
    // The window follows this object and keeps no copy of the name: the logIn() below shows in the
    // title without another setLearner(). It is declared before the form so that it outlives it.
    Learner learner;
    ExerciseWindow form;
    form.setLearner(learner);
    const TextLabel* title = controlOf<TextLabel>(form, ExerciseLayout::kTitle);
    form.open(3);
    // The user's name is added in brackets after the exercise title.
    QCOMPARE(title->text(), QStringLiteral("Lekcja 1, ćwiczenie nr 3 (Anonim)"));
    // Opening the same exercise again names the user once.
    form.open(3);
    QCOMPARE(title->text(), QStringLiteral("Lekcja 1, ćwiczenie nr 3 (Anonim)"));

    // Another copy's login on the same folder: this copy's learner stays.
    writeSettings(folder, [](SettingsRecord& r) { r.setCurrentUser(QStringLiteral("Jan")); });
    form.open(2);
    QCOMPARE(title->text(), QStringLiteral("Lekcja 1, ćwiczenie nr 2 (Anonim)"));

    // The new name is expected only after the next open(), which builds the title again.
    learner.logIn(QStringLiteral("Żaneta Łęcka"));
    form.open(2);
    QCOMPARE(title->text(), QStringLiteral("Lekcja 1, ćwiczenie nr 2 (Żaneta Łęcka)"));
}

// The tests show windows and send them events, so they need the QApplication that QTEST_MAIN
// creates.
QTEST_MAIN(KeyboardDisplayTest)
#include "tst_keyboarddisplay.moc"
