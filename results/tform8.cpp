/*
 * A fixed-size frameless window whose Okno keeps its arguments in lastCall and counts the calls,
 * without showing the window itself.
 */
#include "results/tform8.h"

TForm8::TForm8(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(500, 191);
}

void TForm8::Okno(int Caller, int Mode, int ExerciseNumber, const QString& GradeText, const QString& PrecisionText,
                  const QString& SpeedText)
{
    lastCall = {Caller, Mode, ExerciseNumber, GradeText, PrecisionText, SpeedText};
    ++callCount;
}
