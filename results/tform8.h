#pragma once
// The message and login window: tells how an exercise or a game ended, records
// exercise outcomes for the current user and lets the user log in at start.

#include <QString>
#include <QWidget>

class TForm8 : public QWidget {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    void Okno(int Caller, int Mode, int ExerciseNumber, const QString& GradeText, const QString& PrecisionText,
              const QString& SpeedText);

    struct Call {
        int Caller = 0;
        int Mode = 0;
        int ExerciseNumber = 0;
        QString GradeText, PrecisionText, SpeedText;
    };
    // The last call, kept until the window shows it on screen.
    Call lastCall;
    int callCount = 0;
};
