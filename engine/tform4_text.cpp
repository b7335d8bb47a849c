// Text drills of exercises 21..24 and the text-set draw.

#include "engine/tform4.h"

#include "common/controls.h"
#include "common/programfolder.h"
#include "common/randomdraw.h"
#include "engine/catalogue.h"
#include "engine/lessonfile.h"
#include "engine/textdrill.h"
#include "media/mediaplayer.h"

#include <QMessageBox>
#include <QMovie>
#include <QTimer>

namespace {

const QString kDrawSound = QStringLiteral("fx_snd\\key_kolo.wav");

// Blocks in exec() until the box is dismissed, so what callers do next, such as closing the form,
// happens after the user has read the message.
void showError(QWidget* parent, const QString& objectName, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Błąd"), text, QMessageBox::Ok, parent);
    box.setObjectName(objectName);
    box.exec();
}

// Used-up lines arrive as empty strings, which blank the lower labels as the text moves up.
void showLines(const std::array<TextLabel*, 6>& labels, const TextDrill::LabelTexts& texts)
{
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(texts[i]);
}

} // namespace

// Loads the drawn set and puts the drill at its first character. On either failure textDrill_ ends
// up null, which makes Czytam ignore later keys.
void TForm4::prepareTextDrill()
{
    const QString file = Catalogue::lessonFile(state_.ExerciseNumber);
    const LessonFile::ReadResult read = LessonFile::read(ProgramFolder::file(file), state_.TextSetNumber);
    switch (read.outcome) {
    case LessonFile::Outcome::CannotOpen:
        textDrill_.reset();
        showError(this, QStringLiteral("MissingLessonFileBox"), QStringLiteral("Brak jednego z plików!"));
        close();
        return;
    case LessonFile::Outcome::Damaged:
        // No partial text is ever started: the screen goes back to idle, and
        // the learner can draw another set.
        textDrill_.reset();
        showError(this, QStringLiteral("DamagedLessonFileBox"), read.problem);
        Ruszaj1();
        return;
    case LessonFile::Outcome::Loaded:
        break;
    }
    textDrill_ = std::make_unique<TextDrill>(read.lines);
    showLines(TextLines, textDrill_->labels());
    // Counts the space appended to each line: six lines of 25 characters give 6 * 26 = 156 key
    // presses.
    state_.PlannedLength = textDrill_->plannedLength();
    state_.WaitingForFirstKey = true;
    state_.ExpectedChar = QString(textDrill_->expectedChar());
    Odczyt();
}

// Handles one typed character. judge() uses up a position on a miss too, so labels and expected
// character are refreshed in both cases, and only after it has run.
void TForm4::Czytam()
{
    if (!textDrill_)
        return;
    if (textDrill_->judge(state_.TypedChar)) {
        PlayCorrectKeySound();
        Czysc2();
    } else {
        Czysc2();
        PlayWrongKeySound();
        ++state_.ErrorCount;
        Label5->setText(QString::number(state_.ErrorCount));
    }
    showLines(TextLines, textDrill_->labels());
    state_.ExpectedChar = QString(textDrill_->expectedChar());
    Odczyt();
}

// Shows the hint for the expected character: "A" outlines the a key and the right Shift, a line
// end only Enter, and "Q" nothing.
void TForm4::Odczyt()
{
    Czysc2();
    if (state_.ExpectedChar.size() != 1)
        return;
    const KeyOutlines outlines = TextDrill::outlinesFor(state_.ExpectedChar.front());
    for (const int shape : {outlines.key, outlines.modifier})
        if (shape != 0)
            showOutline(shape, true);
    if (outlines.enter)
        showEnterOutline();
}

// Draws a text set, but only while no run is in progress, so the set number cannot change under a
// running drill.
void TForm4::Label22Click()
{
    if (state_.RunState != 0)
        return;
    // Restarting makes a quick second click wait the full interval again.
    Timer2->stop();
    Timer2->start();
    Label1->hide();
    Image7->show();
    Image7Movie->start();
    state_.TextSetNumber = random_->draw(LessonFile::kSetCount);
    MediaPlayer1->setFileName(ProgramFolder::file(kDrawSound));
    if (MediaPlayer1->open())
        MediaPlayer1->play();
}

void TForm4::Timer2Timer()
{
    Label1->setText(QString::number(state_.TextSetNumber));
    // One write after each draw is all the display needs.
    Timer2->stop();
}

// MediaPlayer1 plays key sounds as well as the draw sound, so the exercise is tested first;
// otherwise the set number would appear in single-key drills.
void TForm4::MediaPlayer1Notify()
{
    if (!Catalogue::isTextDrill(state_.ExerciseNumber))
        return;
    Label1->show();
    Image7->hide();
    Image7Movie->stop();
}
