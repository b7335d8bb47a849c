#pragma once
// The main menu: the hub from which every screen of the course is opened. It
// stays open underneath every other window until the program ends.

#include "app/menulayout.h"
#include "settings/settingsrecord.h"

#include <QImage>
#include <QWidget>
#include <array>

class HotSpot;
class MediaPlayer;
class Picture;
class QTimer;
class TextLabel;

class MainMenuWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainMenuWindow(QWidget* parent = nullptr);

    // Entry of the menu, called once by the intro after it has shown this window.
    void Start();
    // Loads MainSettings, creating konfig.dat with the defaults when it is missing.
    void Czytaj_Ustawienia();
    // Hides the submenu decoration: header, panel and markers (not the lines).
    void Wylacz_BMP();
    // Loads a lesson's panel picture and starts its slide.
    void Wyw_Menu(const QString& fileName);
    // The menu's cue operation; afterwards a hover cue stays silent until the
    // pointer has passed over the background.
    void Dzwiek(const QString& cue);
    void Timer1Timer();
    // The Polish letters the keyboard layout in use cannot type: while any
    // is missing a notice says how to switch to the Polish layout.
    void setMissingLetters(const QString& missing);

    const SettingsRecord& MainSettings() const { return settings_; }
    bool MenuCuePlayed() const { return menuCuePlayed_; }
    int SelectedLesson() const { return selectedLesson_; }
    int PanelTop() const { return panelTop_; }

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
    bool menuCuePlayed_ = false;
    int selectedLesson_ = 0;
    QImage panelPicture_;
    int panelLeft_ = 0;
    int panelTop_ = 0;
    QImage panelCanvas_;

public:
    // Controls, by their designer names.
    Picture* Image1 = nullptr;
    std::array<HotSpot*, MenuLayout::kItemCount> hotSpots{};    // Label1..Label9, Label18, Label19
    std::array<Picture*, MenuLayout::kItemCount> highlights{};  // Image2..Image19
    Picture* Image16 = nullptr;
    Picture* Image20 = nullptr;
    std::array<HotSpot*, MenuLayout::kLineCount> lines{};       // Label10..Label17
    std::array<Picture*, MenuLayout::kLineCount> markers{};     // Image23..Image30
    QTimer* Timer1 = nullptr;
    MediaPlayer* MediaPlayer1 = nullptr;
    TextLabel* LayoutNotice = nullptr;
};
