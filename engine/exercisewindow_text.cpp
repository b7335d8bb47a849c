// Text drills of exercises 21..24 and the text-set draw.

#include "engine/exercisewindow.h"

#include "common/controls.h"
#include "common/programfolder.h"
#include "engine/catalogue.h"
#include "engine/lessonfile.h"
#include "media/mediaplayer.h"

#include <QMessageBox>
#include <QMovie>
#include <QTimer>

namespace {

const QString kDrawSound = QStringLiteral("fx_snd\\key_kolo.wav");

void showError(QWidget* parent, const QString& objectName, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Błąd"), text, QMessageBox::Ok, parent);
    box.setObjectName(objectName);
    box.exec();
}

} // namespace

void ExerciseWindow::prepareTextDrill()
{
    const QString file = Catalogue::lessonFile(run_.state().ExerciseNumber);
    const LessonFile::ReadResult read = LessonFile::read(ProgramFolder::file(file), run_.state().TextSetNumber);
    switch (read.outcome) {
    case LessonFile::Outcome::CannotOpen:
        showError(this, QStringLiteral("MissingLessonFileBox"), QStringLiteral("Brak jednego z plików!"));
        close();
        return;
    case LessonFile::Outcome::Damaged:
        // No partial text is ever started: the screen goes back to idle, and
        // the learner can draw another set.
        showError(this, QStringLiteral("DamagedLessonFileBox"), read.problem);
        run_.reset();
        resetScreen();
        return;
    case LessonFile::Outcome::Loaded:
        break;
    }
    applyAnswer(run_.beginText(read.lines));
}

void ExerciseWindow::drawClicked()
{
    if (!run_.drawTextSet())
        return;
    drawDisplay_->stop();
    drawDisplay_->start();
    textSetNumber_->hide();
    drawAnimation_->show();
    drawAnimationMovie_->start();
    // Cutting the sound of a draw still under way reveals that draw's number
    // at once, and this draw shows its own when the timer writes it.
    if (openOnKeyPlayer(ProgramFolder::file(kDrawSound)))
        drawSounding_ = keySounds_->play();
}

void ExerciseWindow::drawDisplayTicked()
{
    textSetNumber_->setText(QString::number(run_.state().TextSetNumber));
    // One write after each draw is all the display needs.
    drawDisplay_->stop();
}

void ExerciseWindow::writePendingDrawnNumber()
{
    if (drawDisplay_->isActive())
        drawDisplayTicked();
}

void ExerciseWindow::drawSoundEnded()
{
    drawSounding_ = false;
    if (!run_.isTextDrill())
        return;
    textSetNumber_->show();
    drawAnimation_->hide();
    drawAnimationMovie_->stop();
}

bool ExerciseWindow::openOnKeyPlayer(const QString& file)
{
    keySounds_->setFileName(file);
    const bool opened = keySounds_->open();
    if (drawSounding_)
        drawSoundEnded();
    return opened;
}

void ExerciseWindow::stopDrawAnimation()
{
    writePendingDrawnNumber();
    drawAnimationMovie_->stop();
    drawAnimation_->hide();
}
