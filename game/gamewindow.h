#pragma once
// The game "Wyłącz palnik": type the code before the boiler overheats.

#include "game/burnergame.h"
#include "results/message.h"

#include <QWidget>
#include <array>
#include <memory>

class HotSpot;
class HoverTable;
class MediaPlayer;
class Picture;
class QMovie;
class QTimer;
class Shape;
class TextLabel;

class GameWindow : public QWidget {
    Q_OBJECT
public:
    explicit GameWindow(QWidget* parent = nullptr);
    ~GameWindow() override;

    // Back to the ready state; the main menu calls it before showing the window.
    void Gra();

    void Label5Click(); // START / STOP
    void Timer1Timer();
    void FormKeyPress(unsigned char c);
    void Label7Click(); // "amator"
    void Label8Click(); // "ekspert"
    void Label2Click(); // help
    void Label3Click(); // About
    void Label4Click(); // back to the menu
    void Dzwiek_Gra(const QString& cue);
    void MediaPlayer1Notify();

    const BurnerGame& game() const { return game_; }
    // Draws of the code; tests put a scripted source here.
    void setRandomSource(std::unique_ptr<RandomSource> random);

signals:
    // The About icon was clicked.
    void aboutRequested();
    // The game was won or interrupted: the message window tells the player.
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

    BurnerGame game_;

public:
    // Controls, by their designer names.
    Picture* Image1 = nullptr;
    TextLabel* Label1 = nullptr;
    Shape* Shape1 = nullptr;
    TextLabel* Label9 = nullptr;
    Picture* Image3 = nullptr;
    QMovie* Image3Movie = nullptr;
    Picture* Image9 = nullptr;
    QMovie* Image9Movie = nullptr;
    std::array<Picture*, Burner::kSegments> Segments{}; // Image11 (bottom) .. Image19 (top)
    Picture* Image10 = nullptr;
    TextLabel* Label6 = nullptr;
    Picture* Image20 = nullptr;
    Picture* Image21 = nullptr;
    HotSpot* Label7 = nullptr;
    HotSpot* Label8 = nullptr;
    HotSpot* Label5 = nullptr;
    Picture* Image8 = nullptr;
    HotSpot* Label2 = nullptr;
    Picture* Image5 = nullptr;
    HotSpot* Label3 = nullptr;
    Picture* Image6 = nullptr;
    HotSpot* Label4 = nullptr;
    Picture* Image7 = nullptr;
    QTimer* Timer1 = nullptr;
    MediaPlayer* MediaPlayer1 = nullptr;
    HoverTable* Hover = nullptr;
};
