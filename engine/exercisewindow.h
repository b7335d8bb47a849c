#pragma once
// The exercise screen: all 24 exercises run here, one at a time.

#include "engine/exerciserun.h"
#include "results/message.h"
#include "settings/settingsrecord.h"

#include <QWidget>
#include <array>
#include <memory>

class Gauge;
class HotSpot;
class HoverTable;
class KeyMissMarks;
class MediaPlayer;
class QPainterPath;
class Picture;
class QMovie;
class QTimer;
class RandomSource;
class Shape;
class TextLabel;

class ExerciseWindow : public QWidget {
    Q_OBJECT
public:
    explicit ExerciseWindow(QWidget* parent = nullptr);
    ~ExerciseWindow() override;

    // Opening sequence used by the main menu: cwiczenie, Ruszaj1, Start_U, show.
    void cwiczenie(int n);
    void Ruszaj1();
    void Start_U();

    void Label21Click();
    // Each applies what the run answers to the screen: a typed key (its
    // Windows-1250 byte) and a tick of the run clock.
    void FormKeyPress(unsigned char c);
    void Timer1Timer();

    // Text-set draw of exercises 21..24.
    void Label22Click();
    void Timer2Timer();
    void MediaPlayer1Notify();
    void MediaPlayer2Notify();

    void Label19Click();
    void Label3Click();
    void Label4Click();

    void PlayCorrectKeySound();
    void PlayWrongKeySound();
    void Dzwiek2(const QString& cue);

    const ExerciseState& state() const { return run_.state(); }
    // The key outlines are shown only while the settings ask for the keyboard preview.
    bool keyboardPreviewOn() const { return keyboardPreviewOn_; }
    void setKeyboardPreviewOn(bool on) { keyboardPreviewOn_ = on; }
    const SettingsRecord& ExerciseSettings() const { return settings_; }
    // Draws of the drills; tests put a scripted source here.
    void setRandomSource(std::unique_ptr<RandomSource> random);

    // The outline control ShapeN (N = 10..61, 66), or nullptr.
    Shape* outline(int shapeNumber) const;

    // The Polish letters the keyboard layout in use cannot type (empty: all
    // are there). An exercise that asks for any of them says so on its board
    // until START.
    void setMissingLetters(const QString& missing);
    const QString& missingLetters() const { return missingLetters_; }

signals:
    // The About icon was clicked.
    void aboutRequested();
    // The run ended (finished, abandoned or over the time limit): the message
    // window records it and tells the learner.
    void runEnded(const Message& message);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The screen has no controls to move between: Tab is a typed key like any other.
    bool focusNextPrevChild(bool) override { return false; }
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void connectControls();
    // Hides every key outline.
    void Kwadraty_Wyl();
    // The controls of an idle screen; Ruszaj1 is this and a reset run.
    void resetScreen();
    void prepareTextDrill();
    // Outlines, sound, error count, target and text lines of one answer of the run.
    void applyAnswer(const ExerciseRun::Answer& answer);
    void showVerdict(const Scoring::Verdict& verdict);
    // Shows (only while the preview is on) or hides one outline; shape 47
    // stands for the Enter key, outlined by showEnterOutline.
    void showOutline(int shapeNumber, bool shown);
    // Enter: the one-row Shape47 when the backslash key sits above it (its
    // outline Shape60 is 50 px wide), otherwise the L-shaped Image9.
    void showEnterOutline();
    // Escape, a second START / STOP press and the time limit: reset and report.
    void endRunEarly(MessageMode mode);
    void openMessageWindow(MessageMode mode, const QString& grade, const QString& precision, const QString& speed);
    // The layout notice: shown while the screen is idle and the exercise
    // needs a letter the layout lacks.
    void updateLayoutNotice();
    // After a finished run: the keys it missed, marked on the keyboard.
    void markMissedKeys();
    // The outline of one key as the marks draw it, in window coordinates.
    QPainterPath keyShape(int shapeNumber) const;
    // What leaving the screen tidies up, however it is closed.
    void leave();

    ExerciseRun run_;
    SettingsRecord settings_;
    bool keyboardPreviewOn_ = true;
    QString exerciseLetters_; // the Polish letters the selected exercise asks for
    QString missingLetters_;

public:
    // Controls, by their designer names.
    Picture* Image1 = nullptr;
    TextLabel* Label2 = nullptr;
    HotSpot* Label4 = nullptr;
    HotSpot* Label3 = nullptr;
    HotSpot* Label19 = nullptr;
    Picture* Image10 = nullptr;
    Picture* Image2 = nullptr;
    Picture* Image4 = nullptr;
    Picture* Image3 = nullptr;
    Picture* Image9 = nullptr;
    Shape* Shape68 = nullptr;
    Picture* Image13 = nullptr;
    Picture* Image14 = nullptr;
    TextLabel* Label17 = nullptr;
    std::array<TextLabel*, 6> TextLines{}; // Label10..Label15
    Picture* Image5 = nullptr;
    Gauge* Gauge1 = nullptr;
    Gauge* Gauge2 = nullptr;
    TextLabel* Label5 = nullptr;
    HotSpot* Label21 = nullptr;
    Picture* Image8 = nullptr;
    Picture* Image6 = nullptr;
    TextLabel* Label7 = nullptr;
    TextLabel* Label8 = nullptr;
    TextLabel* Label9 = nullptr;
    TextLabel* Label18 = nullptr;
    Picture* Image11 = nullptr;
    TextLabel* Label1 = nullptr;
    Picture* Image7 = nullptr;
    QMovie* Image7Movie = nullptr;
    HotSpot* Label22 = nullptr;
    Picture* Image12 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    MediaPlayer* MediaPlayer1 = nullptr;
    MediaPlayer* MediaPlayer2 = nullptr;
    HoverTable* Hover = nullptr;
    TextLabel* LayoutNotice = nullptr;
    KeyMissMarks* MissMarks = nullptr;

private:
    std::array<Shape*, 67> outlines_{}; // indexed by shape number
};
