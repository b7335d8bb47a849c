#pragma once
// The message and login window: tells how an exercise or a game ended and lets
// the user log in at start. It only shows: a run's end is recorded before it
// comes here (RunRecorder).

#include "results/message.h"
#include "settings/learner.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class HotSpot;
struct Place;
class Picture;
class QTableWidget;
class TextLabel;

class MessageWindow : public QWidget {
    Q_OBJECT
public:
    explicit MessageWindow(QWidget* parent = nullptr);

    // Puts the message of its mode on the window (for the login, the list of
    // users from wyniki.dat). The course shows the window afterwards;
    // `returnTo` (the exercise screen, the game or the menu the message is
    // about) stays disabled until OK gives it control back.
    void setMessage(const Message& message, QWidget* returnTo);

    // OK: gives control back to the window that asked (after the login, once
    // a listed user is chosen).
    void okClicked();

    // The window's sounds go through PlaySoundAsync; tests listen here instead.
    using SoundPlayer = std::function<void(const QString& relativeFile)>;
    void setSoundPlayer(SoundPlayer player);

    // The last message put on the window, and how many were put on it so far.
    const Message& lastMessage() const { return lastMessage_; }
    int messageCount() const { return messageCount_; }

    // The name clicked in the login list; never cleared during a run.
    const QString& chosenUser() const { return chosenUser_; }

    // The copy's learner, whom the login at start sets. Without one the
    // window keeps a learner of its own.
    void setLearner(Learner& learner) { learner_ = &learner; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void setUpUserList();
    void refreshUserList();
    void userClicked();
    void showFigure(const Place& figure);
    void resetAfterOk();

    Picture* background_ = nullptr;
    TextLabel* title_ = nullptr;
    TextLabel* text_ = nullptr;
    Picture* warningFigure_ = nullptr;
    Picture* finishedFigure_ = nullptr;
    Picture* wonFigure_ = nullptr;
    Picture* loginFigure_ = nullptr;
    QTableWidget* users_ = nullptr;
    Picture* okGreyed_ = nullptr;
    HotSpot* ok_ = nullptr;
    Picture* okArrow_ = nullptr;

    SoundPlayer playSound_;
    Message lastMessage_;
    int messageCount_ = 0;
    std::optional<MessageCaller> lastCaller_;
    QPointer<QWidget> returnTo_;
    QString chosenUser_;
    Learner* learner_ = nullptr;
    Learner ownLearner_;
};
