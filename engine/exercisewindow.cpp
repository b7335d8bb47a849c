/*
 * Puts the exercise screen together and turns what the learner does into calls on run_, which
 * holds the run and judges the keys; the screen then paints the answer that comes back. A key goes
 * from keyPressEvent through TypedKey::bytes to keyTyped, and on to applyAnswer for outlines,
 * sound and texts. START / STOP presses and one-second clock ticks take the same kind of path.
 * open has to select an exercise first, because resetScreen lays out the controls by its kind. A
 * run that ends, however it ends, leaves through openMessageWindow as the signal runEnded.
 */
#include "engine/exercisewindow.h"

#include "common/controls.h"
#include "common/cp1250.h"
#include "common/hover.h"
#include "common/place.h"
#include "common/randomdraw.h"
#include "common/titlebar.h"
#include "common/windowsetup.h"
#include "engine/catalogue.h"
#include "engine/exerciselayout.h"
#include "engine/keyboardgeometry.h"
#include "engine/keymissmarks.h"
#include "engine/polishletters.h"
#include "engine/scoring.h"
#include "engine/singlekeydrills.h"
#include "engine/textdrill.h"
#include "engine/typedkey.h"
#include "media/cueplayer.h"
#include "media/cues.h"
#include "media/lockkeys.h"
#include "media/mediaplayer.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMovie>
#include <QStyleHints>
#include <QTimer>

namespace L = ExerciseLayout;

namespace {
// Text colour of the target and the six text lines.
const QColor kMaroon(128, 0, 0);
const QColor kOutlineBlue(0, 0, 255);
const QColor kEnterRed(255, 0, 0);

} // namespace

// connectControls uses the pointers that createControls fills, so the order is fixed. No exercise
// is selected yet; that is left to open.
ExerciseWindow::ExerciseWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form4"));
    setUpCourseWindow(*this, {L::kWidth, L::kHeight},
                      {.paper = Qt::white, .takesKeys = true, .tracksPointer = true, .centred = true});
    createControls();
    connectControls();
}

// The timers and the movie have this window as their parent, so Qt deletes them with it.
ExerciseWindow::~ExerciseWindow() = default;

// Builds every control once; later code only shows, hides and fills them. Qt stacks a new sibling
// above the older ones, so the order of creation counts for whatever the raise calls further down
// do not move.
void ExerciseWindow::createControls()
{
    keySounds_ = new MediaPlayer(this, QStringLiteral("MediaPlayer1"));
    // Made before the title bar, which is handed a reference to it.
    cues_ = new CuePlayer(this, QStringLiteral("MediaPlayer2"), Cues::kExercise);

    background_ = placeControl<Picture>(this, L::kBackground);
    background_->setDesign(QStringLiteral("exercise/background.png"));

    title_ = placeControl<TextLabel>(this, L::kTitle, 21, true);
    title_->setStyleSheet(QStringLiteral("color: white;"));

    titleBar_ = new TitleBar(this,
                             {L::kHelp, L::kHelpHighlight, L::kAbout, L::kAboutHighlight, L::kBackToMenu,
                              L::kBackToMenuHighlight},
                             QStringLiteral("exercise"), *cues_);
    // Here the highlights take the pointer: the help highlight, a pixel
    // wider than its hot spot on either side, stays lit under it there.
    for (QWidget* highlight : std::initializer_list<QWidget*>{titleBar_->helpHighlight(), titleBar_->aboutHighlight(),
                                                              titleBar_->backHighlight()})
        highlight->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    keyboard_ = placeControl<Picture>(this, L::kKeyboard);

    for (const KeyboardGeometry::Outline& o : KeyboardGeometry::kOutlines) {
        auto* shape = new Shape(this, QStringLiteral("Shape%1").arg(o.shape), o.rect);
        shape->setRounded(true);
        if (o.shape == KeyboardGeometry::kEnter)
            shape->setPen(kEnterRed, 4);
        else
            shape->setPen(kOutlineBlue, 3);
        shape->setLit(false);
        // The shape number is the index, so Shape47 sits in slot 47. Numbers that kOutlines does
        // not list leave nullptr behind, which is why the loops over outlines_ test each entry.
        outlines_[static_cast<std::size_t>(o.shape)] = shape;
    }
    // A second drawing of the Enter key for keyboards where it spans two rows; showEnterOutline
    // picks between this and the red shape.
    enterOutline_ = placeControl<Picture>(this, L::kEnterOutline);
    enterOutline_->setDesign(QStringLiteral("exercise/enter_outline.png"));
    enterOutline_->setAttribute(Qt::WA_TransparentForMouseEvents);
    enterOutline_->hide();

    board_ = placeControl<Shape>(this, L::kBoard);
    board_->setPen(Qt::black, 1);
    board_->setBrush(Qt::white, Qt::SolidPattern);
    boardShadowBelow_ = placeControl<Picture>(this, L::kBoardShadowBelow);
    boardShadowRight_ = placeControl<Picture>(this, L::kBoardShadowRight);
    boardShadowBelow_->setDesign(QStringLiteral("exercise/shadow_below.png"));
    boardShadowRight_->setDesign(QStringLiteral("exercise/shadow_right.png"));

    target_ = placeControl<TextLabel>(this, L::kTarget, 64, true, QStringLiteral("Courier New"));
    target_->setAlignment(Qt::AlignCenter);
    target_->hide();

    for (int i = 0; i < 6; ++i) {
        auto* line = new TextLabel(this, QStringLiteral("Label%1").arg(L::kFirstTextLineLabel + i), L::textLine(i), 16);
        line->setAlignment(Qt::AlignCenter);
        // Without this a QLabel guesses the format, and a drill text with something like a tag in
        // it could be read as markup.
        line->setTextFormat(Qt::PlainText);
        textLines_[static_cast<std::size_t>(i)] = line;
    }
    for (TextLabel* label :
         {target_, textLines_[0], textLines_[1], textLines_[2], textLines_[3], textLines_[4], textLines_[5]}) {
        // palette() gives a read-only reference, so a copy is changed and handed back.
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, kMaroon);
        label->setPalette(pal);
    }

    layoutNotice_ = placeControl<TextLabel>(this, L::kLayoutNotice, 14, true);
    layoutNotice_->setAlignment(Qt::AlignCenter);
    layoutNotice_->setWordWrap(true);
    layoutNotice_->setTextFormat(Qt::PlainText);
    layoutNotice_->setStyleSheet(QStringLiteral("color: #b23a16;"));
    // The pointer passes through to the background, which ends the hover highlights.
    layoutNotice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutNotice_->hide();
    capsLockNotice_ = placeControl<TextLabel>(this, L::kCapsLockNotice, 14, true);
    capsLockNotice_->setAlignment(Qt::AlignCenter);
    capsLockNotice_->setTextFormat(Qt::PlainText);
    capsLockNotice_->setText(capsLockNotice());
    // Unlike the other labels, on a ground of its own.
    capsLockNotice_->setAttribute(Qt::WA_TranslucentBackground, false);
    capsLockNotice_->setAttribute(Qt::WA_NoSystemBackground, false);
    setPaper(*capsLockNotice_, QColor(0xb2, 0x3a, 0x16));
    QPalette noticeColours = capsLockNotice_->palette();
    noticeColours.setColor(QPalette::WindowText, Qt::white);
    capsLockNotice_->setPalette(noticeColours);
    capsLockNotice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    capsLockNotice_->hide();
    classNotice_ = placeControl<TextLabel>(this, L::kClassNotice, 12, true);
    classNotice_->setTextFormat(Qt::PlainText);
    classNotice_->setStyleSheet(QStringLiteral("color: #b23a16;"));
    classNotice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    classNotice_->setText(QStringLiteral("wyniki zostaną wysłane później"));
    classNotice_->hide();
    missMarks_ = new KeyMissMarks(this, QStringLiteral("MissMarks"), L::kKeyboard.rect, L::kMissLegend);

    lessonBoard_ = placeControl<Picture>(this, L::kLessonBoard, false);

    progress_ = placeControl<Gauge>(this, L::kProgress, QColor(0, 0, 128));
    errors_ = placeControl<Gauge>(this, L::kErrors, QColor(255, 0, 0));

    errorCount_ = placeControl<TextLabel>(this, L::kErrorCount, 13);
    errorCount_->setText(QStringLiteral("0"));
    errorCount_->setStyleSheet(QStringLiteral("color: white;"));

    startStop_ = placeControl<HotSpot>(this, L::kStartStop);
    startStopArrow_ = placeControl<Picture>(this, L::kStartStopArrow);
    startStopArrow_->setDesign(QStringLiteral("exercise/start_hi.png"));
    resultsHeader_ = placeControl<Picture>(this, L::kResultsHeader);
    resultsHeader_->setDesign(QStringLiteral("exercise/results_hi.png"));

    speed_ = placeControl<TextLabel>(this, L::kSpeed, 13);
    precision_ = placeControl<TextLabel>(this, L::kPrecision, 13);
    grade_ = placeControl<TextLabel>(this, L::kGrade, 13);
    for (TextLabel* label : {speed_, precision_, grade_})
        label->setStyleSheet(QStringLiteral("color: yellow;"));
    comment_ = placeControl<TextLabel>(this, L::kComment, 11);
    comment_->setStyleSheet(QStringLiteral("color: white;"));
    comment_->setWordWrap(true);
    comment_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    drawPanel_ = placeControl<Picture>(this, L::kDrawPanel);
    drawPanel_->setDesign(QStringLiteral("exercise/draw_panel.png"));
    textSetNumber_ = placeControl<TextLabel>(this, L::kTextSetNumber, 27, true);
    textSetNumber_->setAlignment(Qt::AlignCenter);
    // More than a display: startStopPressed compares this text with "1" to choose text set 1 when
    // nothing has been drawn.
    textSetNumber_->setText(QStringLiteral("1"));
    drawAnimation_ = placeControl<Picture>(this, L::kDrawAnimation);
    drawAnimationMovie_ = new QMovie(QStringLiteral(":/design/exercise/draw_anim.gif"), QByteArray(), this);
    drawAnimation_->setMovie(drawAnimationMovie_);
    draw_ = placeControl<HotSpot>(this, L::kDraw, QStringLiteral("Losuj zestaw tekstów"));
    drawHighlight_ = placeControl<Picture>(this, L::kDrawHighlight);
    drawHighlight_->setDesign(QStringLiteral("exercise/draw_hi.png"));

    // Hidden until needed: resetScreen brings out the draw controls for a text drill, and
    // showVerdict the results header.
    for (QWidget* hidden : std::initializer_list<QWidget*>{startStopArrow_, resultsHeader_, drawPanel_, textSetNumber_,
                                                           drawAnimation_, draw_, drawHighlight_})
        hidden->hide();

    // Stacking: the board and its texts above the keyboard picture, the
    // outlines above the keyboard, the hot spots above everything.
    keyboard_->raise();
    // raise() puts a control above all its siblings, so from here down the order of the calls is
    // the stacking order from bottom to top. Moving a call changes what covers what.
    missMarks_->raise();
    for (Shape* shape : outlines_)
        if (shape)
            shape->raise();
    enterOutline_->raise();
    board_->raise();
    target_->raise();
    for (TextLabel* line : textLines_)
        line->raise();
    layoutNotice_->raise();
    capsLockNotice_->raise();
    drawPanel_->raise();
    drawAnimation_->raise();
    textSetNumber_->raise();
    // Within this list the highlights come before the hot spots, so a hot spot lies above its own
    // highlight and still gets the click.
    for (QWidget* top :
         std::initializer_list<QWidget*>{titleBar_->helpHighlight(), titleBar_->aboutHighlight(),
                                         titleBar_->backHighlight(), startStopArrow_, drawHighlight_,
                                         titleBar_->help(), titleBar_->about(), titleBar_->back(), startStop_, draw_})
        top->raise();

    runClock_ = new QTimer(this);
    runClock_->setObjectName(QStringLiteral("Timer1"));
    // One tick a second, passed to run_.tick(). START does not start it; keyTyped does, when the
    // answer to a key asks for it.
    runClock_->setInterval(1000);
    drawDisplay_ = new QTimer(this);
    drawDisplay_->setObjectName(QStringLiteral("Timer2"));
    drawDisplay_->setInterval(20);
    // Pointer over a control: highlights shown and hidden.
    QWidget* const help = titleBar_->helpHighlight();
    QWidget* const about = titleBar_->aboutHighlight();
    QWidget* const menu = titleBar_->backHighlight();
    QWidget* const start = startStopArrow_;
    QWidget* const draw = drawHighlight_;
    // Each row names the control under the pointer, the highlights it shows and the highlights it
    // hides. Going onto draw_, for example, lights draw and puts out menu and start. Rows with an
    // empty first list only put highlights out. The table takes pointers, so it is built after the
    // controls.
    hover_ = new HoverTable(this, {
        {titleBar_->back(), {menu}, {about, help}},
        {titleBar_->about(), {about}, {menu, help}},
        {titleBar_->help(), {help}, {about, menu}},
        {startStop_, {start}, {draw}},
        {draw_, {draw}, {menu, start}},
        {background_, {}, {about, menu, start, help, draw}},
        {drawPanel_, {}, {about, menu, start, help, draw}},
        {lessonBoard_, {}, {menu, start, draw}},
        {this, {}, {menu, start}},
        {keyboard_, {}, {menu, start}},
        {resultsHeader_, {}, {menu, start}},
    });
}

void ExerciseWindow::connectControls()
{
    // The press carries its time and the system's double-click interval, which run_.ignoresPress
    // needs to spot the second half of a double click. The interval is read anew at each press.
    connect(startStop_, &HotSpot::clickedAt, this, [this](quint64 timestampMs) {
        startStopPressed(ExerciseRun::Press{timestampMs, QGuiApplication::styleHints()->mouseDoubleClickInterval()});
    });
    connect(titleBar_, &TitleBar::backRequested, this, &ExerciseWindow::backToMenuClicked);
    connect(titleBar_, &TitleBar::aboutRequested, this, &ExerciseWindow::aboutRequested);
    connect(draw_, &HotSpot::clicked, this, &ExerciseWindow::drawClicked);
    connect(runClock_, &QTimer::timeout, this, &ExerciseWindow::clockTicked);
    connect(drawDisplay_, &QTimer::timeout, this, &ExerciseWindow::drawDisplayTicked);
    // One player serves both the key feedback and the draw; drawSounding_ says when the draw's
    // sound is the one under way.
    connect(keySounds_, &MediaPlayer::notify, this, &ExerciseWindow::drawSoundEnded);
    // With a buddy the label reads "&&" as one "&", as the ampersand target shows it.
    target_->setBuddy(target_);
}

// Gives nullptr for a number outside 0..66 and for a slot without a shape. The Enter and backslash
// shapes are used without a test elsewhere, so kOutlines has to keep both.
Shape* ExerciseWindow::outline(int shapeNumber) const
{
    if (shapeNumber < 0 || shapeNumber >= static_cast<int>(outlines_.size()))
        return nullptr;
    return outlines_[static_cast<std::size_t>(shapeNumber)];
}

// Ownership goes straight on to run_; nothing is kept here.
void ExerciseWindow::setRandomSource(std::unique_ptr<RandomSource> random)
{
    run_.setRandomSource(std::move(random));
}

// The order matters: resetScreen asks run_ whether the exercise is a text drill, so the selection
// comes first, and the layout notice stays hidden during a run, so run_ is reset before the
// screen.
void ExerciseWindow::open(int exercise)
{
    selectExercise(exercise);
    run_.reset();
    resetScreen();
    applySettings();
    // Set whole, never appended to: a second opening must not repeat the user.
    // The learner this copy records for, not whoever konfig.dat names since
    // another copy's login.
    const QString learner = (learner_ ? *learner_ : ownLearner_).name();
    title_->setText(Catalogue::title(exercise) + QStringLiteral(" (") + learner + QLatin1Char(')'));
}

void ExerciseWindow::selectExercise(int exercise)
{
    run_.select(exercise);
    // Worked out once per exercise and kept, so that updateLayoutNotice can compare it with the
    // missing letters whenever either changes.
    exerciseLetters_ = PolishLetters::usedIn(PolishLetters::exerciseText(exercise), PolishLetters::all());
    updateLayoutNotice();
    resultsHeader_->hide();
    lessonBoard_->loadFile(Catalogue::boardPicture(exercise));
}

// Brings the controls to the idle layout of the selected exercise. It stops the clock but does not
// reset the run, which open does separately.
void ExerciseWindow::resetScreen()
{
    progress_->setProgress(0);
    errors_->setProgress(0);
    stopDrawAnimation();
    textSetNumber_->hide();
    resultsHeader_->hide();
    runClock_->stop();
    hideOutlines();
    missMarks_->clear();
    updateLayoutNotice();
    for (TextLabel* line : textLines_)
        line->clear();

    const bool text = run_.isTextDrill();
    if (!text) {
        errorCount_->setText(QStringLiteral("0"));
        errorCount_->show();
        for (QWidget* w : std::initializer_list<QWidget*>{draw_, drawAnimation_, drawPanel_, drawHighlight_})
            w->hide();
        progress_->show();
        errors_->show();
    } else {
        // Hiding the gauges also ends their updates, since keyTyped tests isHidden before it moves
        // them.
        for (QWidget* w :
             std::initializer_list<QWidget*>{drawAnimation_, progress_, errors_, drawHighlight_, errorCount_})
            w->hide();
        drawPanel_->show();
        textSetNumber_->show();
        draw_->show();
    }
    // Text lines and target take turns: a text drill shows the six lines, a single-key drill the
    // one target.
    for (TextLabel* line : textLines_)
        line->setVisible(text);
    target_->setVisible(!text);
    board_->show();

    // This also wipes the last verdict, which stays readable after a finished run until the next
    // START or opening.
    for (TextLabel* label : {target_, speed_, precision_, grade_, comment_})
        label->clear();
}

void ExerciseWindow::hideOutlines()
{
    for (Shape* shape : outlines_)
        if (shape)
            shape->setLit(false);
    // The two-row Enter is a picture outside outlines_, so the loop does not reach it.
    enterOutline_->hide();
}

void ExerciseWindow::startStopClicked()
{
    startStopPressed(std::nullopt);
}

// One button both starts and abandons. run_.startStop decides which, and the branches at the end
// paint the outcome: abandoned, text drill started, or single-key drill started with its first
// target.
void ExerciseWindow::startStopPressed(std::optional<ExerciseRun::Press> press)
{
    // Has to come before anything below touches the screen or the text set.
    if (press && run_.ignoresPress(*press))
        return;
    resultsHeader_->hide();
    // A drawn number not yet on the display would leave the old text standing. If that were "1",
    // the test below would choose set 1 over the drawn one.
    writePendingDrawnNumber();
    // Before any draw the display shows its initial "1": that set is the one used.
    if (textSetNumber_->text() == QLatin1String("1"))
        run_.chooseTextSet(1);
    // Only a start clears the screen here; an abandoned run is cleared in endRunEarly.
    if (!run_.running())
        resetScreen();
    // After the reset, which shows draw_ again for a text drill. It stays away during the run.
    draw_->hide();
    if (!run_.isTextDrill())
        errorCount_->show();

    const ExerciseRun::Answer answer = run_.startStop(press);
    // Called again because run_ has just changed: a started run takes down the notice that
    // resetScreen may have put up.
    updateLayoutNotice();
    if (answer.end == ExerciseRun::End::Abandoned) {
        endRunEarly(MessageMode::ExerciseAbandoned);
    } else if (run_.isTextDrill()) {
        prepareTextDrill();
    } else if (answer.target) {
        progress_->setMaxValue(Catalogue::kSingleKeyPlannedLength);
        errors_->setMaxValue(run_.state().PlannedLength);
        // The first target comes with the answer to START, so its character and outline are up
        // before any key is typed.
        applyAnswer(answer);
    }
}

// run_ has already ended the run by now. The screen is made idle before the message goes out, so
// nothing of the run is left behind it.
void ExerciseWindow::endRunEarly(MessageMode mode)
{
    resetScreen();
    target_->clear();
    errorCount_->setText(QStringLiteral("0"));
    openMessageWindow(mode, {}, {}, {});
}

// Opens nothing itself: it emits runEnded, and whoever is connected records and shows the run. A
// finished run sends its three texts; one abandoned or over the time limit sends them empty.
void ExerciseWindow::openMessageWindow(MessageMode mode, const QString& grade, const QString& precision,
                               const QString& speed)
{
    emit runEnded(
        {MessageCaller::ExerciseScreen, mode, run_.state().ExerciseNumber, grade, precision, speed, run_.endedRun()});
}

void ExerciseWindow::keyTyped(unsigned char c)
{
    const ExerciseRun::Answer answer = run_.keyPress(c);
    // A key the run does not take leaves the screen as it was.
    if (!answer.taken)
        return;
    if (answer.end == ExerciseRun::End::Abandoned) {
        endRunEarly(MessageMode::ExerciseAbandoned);
        return;
    }
    // The time before the first key is not counted, because the clock starts with that key.
    if (answer.startClock)
        runClock_->start();
    applyAnswer(answer);
    // isHidden asks for the gauge's own flag, set by resetScreen. isVisible would also be false
    // while the window itself is not on show.
    if (!progress_->isHidden())
        progress_->setProgress(answer.typedCount);
    if (!errors_->isHidden())
        errors_->setProgress(answer.errorCount);

    if (answer.end == ExerciseRun::End::Finished) {
        // Goes first: it fills the labels whose texts the message takes below, and puts the
        // outlines out before the missed keys are marked.
        showVerdict(answer.verdict);
        markMissedKeys();
        updateLayoutNotice();
        openMessageWindow(MessageMode::ExerciseFinished, grade_->text(), precision_->text(), speed_->text());
    }
}

// Suppose an answer hides shapes 20 and 31 and shows 31 and 40. With the preview on, 20 goes out,
// 31 stays lit and 40 comes on. With it off, both hidden shapes go out and nothing is lit, so an
// outline from before the preview was switched off does not linger.
void ExerciseWindow::applyAnswer(const ExerciseRun::Answer& answer)
{
    if (answer.hideAllOutlines)
        hideOutlines();
    // An outline the answer shows again stays up: hiding it first would
    // repaint the keyboard beneath it twice for nothing. Enter is drawn by one
    // of two controls, chosen when shown, so it is always hidden first.
    for (std::uint8_t shape : answer.hide)
        if (!keyboardPreviewOn_ || shape == KeyboardGeometry::kEnter || !answer.show.contains(shape))
            showOutline(shape, false);
    if (answer.sound != ExerciseRun::Sound::None)
        playKeySound(answer.sound == ExerciseRun::Sound::Correct);
    if (answer.judged && !answer.correct)
        errorCount_->setText(QString::number(answer.errorCount));
    // An answer without a target leaves the character on the board as it is.
    if (answer.target)
        target_->setText(SingleKeyDrills::shownText(*answer.target));
    // text() is null outside a text drill, and the lines are then left alone. labels() has to
    // offer a text for each of the six lines.
    if (const TextDrill* text = run_.text())
        for (std::size_t i = 0; i < textLines_.size(); ++i)
            textLines_[i]->setText(text->labels()[i]);
    // Showing comes last, so a shape in both lists ends up lit.
    for (std::uint8_t shape : answer.show)
        showOutline(shape, true);
}

void ExerciseWindow::clockTicked()
{
    // Any other result of the tick leaves the screen alone. At the limit resetScreen also stops
    // the clock, so no further tick follows the message.
    if (run_.tick() == ExerciseRun::End::OverTimeLimit) {
        resetScreen();
        target_->clear();
        openMessageWindow(MessageMode::ExerciseOverTimeLimit, {}, {}, {});
    }
}

void ExerciseWindow::showVerdict(const Scoring::Verdict& verdict)
{
    speed_->setText(verdict.SpeedText);
    precision_->setText(verdict.PrecisionText);
    grade_->setText(verdict.GradeText);
    comment_->setText(verdict.Comment);

    // A finished run does not pass through resetScreen, so the clock has to be stopped here.
    runClock_->stop();
    hideOutlines();
    target_->clear();
    resultsHeader_->show();
    if (run_.isTextDrill()) {
        // Hidden since START; the learner may now draw another set.
        draw_->show();
        errorCount_->hide();
    }
}

void ExerciseWindow::showOutline(int shapeNumber, bool shown)
{
    // Only showing depends on the preview. Hiding goes through regardless, so outlines lit earlier
    // can still be put out.
    if (shown && !keyboardPreviewOn_)
        return;
    if (shapeNumber == KeyboardGeometry::kEnter) {
        if (shown) {
            showEnterOutline();
        } else {
            // Nothing remembers which of the two Enter controls was shown, so both are hidden.
            outline(KeyboardGeometry::kEnter)->setLit(false);
            setShown(enterOutline_, false);
        }
        return;
    }
    if (Shape* shape = outline(shapeNumber))
        shape->setLit(shown);
}

void ExerciseWindow::showEnterOutline()
{
    if (!keyboardPreviewOn_)
        return;
    // The width of the backslash outline tells the two keyboard shapes apart. keyShape makes the
    // same test, and the two have to agree or the marks would not fit the outline.
    if (outline(KeyboardGeometry::kBackslash)->width() == KeyboardGeometry::kWideBackslashWidth)
        outline(KeyboardGeometry::kEnter)->setLit(true);
    else
        enterOutline_->show();
}

// Hidden first, so the tidying is not seen. close() sends a close event, which runs leave() once
// more; repeating its steps does no harm.
void ExerciseWindow::backToMenuClicked()
{
    hide();
    leave();
    close();
}

// The run itself is not ended here: with the clock stopped it gets no more ticks, and the next
// open resets it. The controls hidden here are shown again by resetScreen as the exercise needs
// them.
void ExerciseWindow::leave()
{
    keySounds_->close();
    // The draw's sound has just been cut off, so its end is no longer awaited.
    drawSounding_ = false;
    stopDrawAnimation();
    runClock_->stop();
    hideOutlines();
    missMarks_->clear();
    textSetNumber_->hide();
    for (TextLabel* line : textLines_)
        line->hide();
    errorCount_->hide();
    target_->hide();
}

bool ExerciseWindow::event(QEvent* event)
{
    // The keyboard comes back (opened, or after the message window): Caps
    // Lock as it is now.
    if (event->type() == QEvent::WindowActivate) {
        // Switched first and read afterwards, so the notice tells what really came of it.
        switchCapsLockOff();
        readCapsLock();
    }
    return QWidget::event(event);
}

void ExerciseWindow::keyPressEvent(QKeyEvent* event)
{
    // Done for every press, whichever key it is, because capsLockOf also notes the state for the
    // notice.
    const TypedKey::CapsLock capsLock = capsLockOf(*event);
    // In the second branch the event holds the state before the press: Off means the lock is now
    // on, On means it is now off, and Unknown changes nothing.
    if (event->key() == Qt::Key_CapsLock) {
        // The display has switched the lock by now where it can say so;
        // elsewhere the key switches over the state it was pressed in.
        if (LockKeys::isOn(LockKeys::Key::CapsLock))
            readCapsLock();
        else if (capsLock != TypedKey::CapsLock::Unknown)
            setCapsLockOn(capsLock == TypedKey::CapsLock::Off);
        QWidget::keyPressEvent(event);
        return;
    }
    const QByteArray typed = TypedKey::bytes(event->key(), event->modifiers(), event->text(), capsLock);
    // A key that gives no byte, as a modifier alone would, is not for the exercise and goes to
    // QWidget.
    if (typed.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Each byte counts as a typed key. The cast keeps Windows-1250 letters above 127 positive: ą
    // is 185, but would be -71 as a signed char.
    for (char c : typed)
        keyTyped(static_cast<unsigned char>(c));
}

void ExerciseWindow::keyReleaseEvent(QKeyEvent* event)
{
    // Caps Lock goes off when its key is let go.
    if (event->key() == Qt::Key_CapsLock)
        readCapsLock();
    QWidget::keyReleaseEvent(event);
}

void ExerciseWindow::closeEvent(QCloseEvent* event)
{
    // Also reached when the window is closed by other means than the menu icon.
    leave();
    QWidget::closeEvent(event);
}

void ExerciseWindow::hideEvent(QHideEvent* event)
{
    // Hidden by the program, not minimised by the learner.
    if (!event->spontaneous())
        stopDrawAnimation();
    QWidget::hideEvent(event);
}

void ExerciseWindow::setClassNotice(bool shown)
{
    // The Caps Lock notice, when it is on show, covers it.
    classNotice_->setVisible(shown);
    // Works because both notices are children of this window; stackUnder needs siblings.
    classNotice_->stackUnder(capsLockNotice_);
}
