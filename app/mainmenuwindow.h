#pragma once
// The main menu: the hub from which every screen of the course is opened. It
// stays open underneath every other window until the program ends.

#include "app/menulayout.h"
#include "settings/settingsrecord.h"

#include <QImage>
#include <QWidget>
#include <array>

class CuePlayer;
class HotSpot;
class Picture;
class QTimer;
class TextLabel;

class MainMenuWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainMenuWindow(QWidget* parent = nullptr);

    // Entry of the menu, once the intro has ended and the course has shown
    // this window: the settings are read and the login list asked for when
    // konfig.dat wants it.
    void start();
    // Loads the settings, creating konfig.dat with the defaults when it is missing.
    void readSettings();
    // One step of the lesson panel's slide (a tick of the slide timer).
    void panelSlideTicked();
    // The Polish letters the keyboard layout in use cannot type: while any
    // is missing a notice says how to switch to the Polish layout.
    void setMissingLetters(const QString& missing);
    // The layout could not be checked: `notice` stays on show in the notice's place.
    void showLayoutUnchecked(const QString& notice);

    const SettingsRecord& settings() const { return settings_; }
    // A hover cue has played since the pointer last passed over the background.
    bool hoverCuePlayed() const { return hoverCuePlayed_; }
    int selectedLesson() const { return selectedLesson_; }
    int panelTop() const { return panelTop_; }

    // The screens the menu opens over itself.
    enum class Screen { KeyboardPresentation, WorkstationPresentation, Game, Results, Config, About };

signals:
    // Every cue request, whether or not its sound could be played.
    void cueRequested(const QString& cue);
    // An item of the menu asks for its screen, or a submenu line for its exercise.
    void screenRequested(MainMenuWindow::Screen screen);
    void exerciseRequested(int exerciseNumber);
    // konfig.dat asks for the login list at start.
    void loginRequested();
    // "Zamknij": the program ends right after this.
    void ending();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void connectControls();
    // Plays `cue`; afterwards a hover cue stays silent until the pointer has
    // passed over the background.
    void playCue(const QString& cue);
    // Hides the submenu decoration: header, panel and markers (not the lines).
    void hideSubmenuDecoration();
    // Loads a lesson's panel picture and starts its slide.
    void slidePanelIn(const QString& fileName);
    void itemHovered(int item);
    void itemClicked(int item);
    void backgroundHovered();
    void lineHovered(int index);
    void lineClicked(int index);
    void openLesson(int lesson);
    // Items 1, 2, 6 and 7: the submenu closes before their screen opens.
    void leaveForScreen();
    void drawPanel(bool fill);
    void endApplication();

    SettingsRecord settings_;
    bool hoverCuePlayed_ = false;
    int selectedLesson_ = 0;
    QImage panelPicture_;
    int panelLeft_ = 0;
    int panelTop_ = 0;
    QImage panelCanvas_;

    Picture* background_ = nullptr;
    std::array<HotSpot*, MenuLayout::kItemCount> items_{};      // in the order of MenuLayout::kItems
    std::array<Picture*, MenuLayout::kItemCount> highlights_{};
    Picture* submenuHeader_ = nullptr;
    Picture* lessonPanel_ = nullptr;
    std::array<HotSpot*, MenuLayout::kLineCount> lines_{};      // the submenu's exercise lines
    std::array<Picture*, MenuLayout::kLineCount> markers_{};
    QTimer* panelSlide_ = nullptr;
    CuePlayer* cues_ = nullptr;
    TextLabel* layoutNotice_ = nullptr;
};
