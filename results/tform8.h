#pragma once
// The message and login window: tells how an exercise or a game ended, records
// exercise outcomes for the current user and lets the user log in at start.

#include <QString>
#include <QWidget>
#include <functional>

class HotSpot;
class Picture;
class QTableWidget;
class TextLabel;

class TForm8 : public QWidget {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    // Caller: 1 exercise screen, 2 game, 6 main menu. Mode: 1 exercise
    // abandoned, 2 finished, 3 over the time limit, 4 game abandoned, 5 game
    // won, 6 login. The caller shows the window afterwards; it stays disabled
    // until OK.
    void Okno(int Caller, int Mode, int ExerciseNumber, const QString& GradeText, const QString& PrecisionText,
              const QString& SpeedText);

    void Odswierz_Tabele1();
    void StringGrid1Click();
    void Label1Click();
    void Label1MouseMove();
    void Image1MouseMove();

    // The window's sounds go through PlaySoundAsync; tests listen here instead.
    using SoundPlayer = std::function<void(const QString& relativeFile)>;
    void setSoundPlayer(SoundPlayer player);

    struct Call {
        int Caller = 0;
        int Mode = 0;
        int ExerciseNumber = 0;
        QString GradeText, PrecisionText, SpeedText;
    };
    // The last call, kept until the window shows it on screen.
    Call lastCall;
    int callCount = 0;

    int LastCaller = 0;
    // The name clicked in the login list; never cleared during a run.
    QString ChosenUser;

    // Controls, by their designer names.
    Picture* Image1 = nullptr;
    TextLabel* Label2 = nullptr;
    TextLabel* Label3 = nullptr;
    Picture* Image3 = nullptr;
    Picture* Image4 = nullptr;
    Picture* Image5 = nullptr;
    Picture* Image7 = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    Picture* Image6 = nullptr;
    HotSpot* Label1 = nullptr;
    Picture* Image2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void setupGrid();
    // The window of a caller number, or nullptr for an unknown one.
    static QWidget* callerWindow(int caller);
    void showFigure(Picture* figure);
    void resetAfterOk();

    SoundPlayer playSound_;
};
