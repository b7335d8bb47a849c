#pragma once
// The message and login window: tells how an exercise or a game ended, records
// exercise outcomes for the current user and lets the user log in at start.

#include "results/message.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class HotSpot;
class Picture;
class QTableWidget;
class TextLabel;

class MessageWindow : public QWidget {
    Q_OBJECT
public:
    explicit MessageWindow(QWidget* parent = nullptr);

    // Records an exercise end and puts the message of its mode on the window.
    // The caller shows the window afterwards; `returnTo` (the window that asked)
    // stays disabled until OK gives it control back.
    void Okno(const Message& message, QWidget* returnTo);

    void Odswierz_Tabele1();
    void StringGrid1Click();
    void Label1Click();
    void Label1MouseMove();
    void Image1MouseMove();

    // The window's sounds go through PlaySoundAsync; tests listen here instead.
    using SoundPlayer = std::function<void(const QString& relativeFile)>;
    void setSoundPlayer(SoundPlayer player);

    // The last message, kept until the window shows it on screen.
    Message lastCall;
    int callCount = 0;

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
    void showFigure(Picture* figure);
    void resetAfterOk();

    SoundPlayer playSound_;
    std::optional<MessageCaller> lastCaller_;
    QPointer<QWidget> returnTo_;
};
