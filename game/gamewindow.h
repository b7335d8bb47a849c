#pragma once
// The game "Wyłącz palnik": type the code before the boiler overheats.

#include "game/burnergame.h"
#include "results/message.h"

#include <QWidget>
#include <array>
#include <memory>

class CuePlayer;
class HotSpot;
class HoverTable;
class Picture;
class QMovie;
class QTimer;
class Shape;
class TextLabel;
class TitleBar;

class GameWindow : public QWidget {
    Q_OBJECT
public:
    explicit GameWindow(QWidget* parent = nullptr);
    ~GameWindow() override;

    // Back to the ready state: before the window is shown, when it is left
    // and however it is closed.
    void newGame();
    // One key of the player, as a Windows-1250 character (Escape included).
    void keyTyped(unsigned char c);
    // One tick of the game's clock: the boiler heats up.
    void clockTicked();

    const BurnerGame& game() const { return game_; }
    // Draws of the code; tests put a scripted source here.
    void setRandomSource(std::unique_ptr<RandomSource> random);

signals:
    // The About icon was clicked.
    void aboutRequested();
    // The game was won or interrupted: the course has the message window tell the player.
    void gameEnded(const Message& message);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void connectControls();
    // Shows the game's state on the controls; every handler ends here.
    void showState();
    void openMessage(MessageMode mode);

    void startStopClicked();
    void amateurClicked();
    void expertClicked();
    void backToMenuClicked();

    BurnerGame game_;

    Picture* scene_ = nullptr;
    TextLabel* title_ = nullptr;
    Shape* instructionsBox_ = nullptr;
    TextLabel* instructions_ = nullptr;
    Picture* switchLight_ = nullptr;
    QMovie* switchLightMovie_ = nullptr;
    Picture* flame_ = nullptr;
    QMovie* flameMovie_ = nullptr;
    std::array<Picture*, Burner::kSegments> segments_{}; // bottom to top
    Picture* explosion_ = nullptr;
    TextLabel* code_ = nullptr;
    Picture* amateurMark_ = nullptr;
    Picture* expertMark_ = nullptr;
    HotSpot* amateur_ = nullptr;
    HotSpot* expert_ = nullptr;
    HotSpot* startStop_ = nullptr;
    Picture* startStopArrow_ = nullptr;
    TitleBar* titleBar_ = nullptr; // help, About and back to the menu
    QTimer* clock_ = nullptr;
    CuePlayer* cues_ = nullptr;
    HoverTable* hover_ = nullptr;
};
