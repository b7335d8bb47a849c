/*
 * Puts one message at a time on the window and keeps the window that asked disabled until OK.
 * setMessage takes title, text, figure and sound from a fixed table by mode, and for a login also
 * fills the user list. A click in that list sets chosenUser_, which unlocks OK. okClicked checks
 * the name and logs it in when the main menu asked, then enables the caller again and empties the
 * window. The controls are built once and reused, so each message must first undo what the last
 * one left showing.
 */
#include "results/messagewindow.h"

#include "art/style.h"
#include "common/application.h"
#include "common/controls.h"
#include "common/place.h"
#include "common/windowsetup.h"
#include "media/mediaplayer.h"
#include "results/messagelayout.h"
#include "results/resultsfile.h"
#include "results/userlist.h"
#include "settings/settingsrecord.h"

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

namespace L = MessageLayout;

namespace {

const QColor kFixedCell(192, 192, 192);
const QColor kGridLine(150, 150, 160);

// What setMessage puts on the window for each mode.
struct ModeLook {
    MessageMode mode;
    const char16_t* title;
    const char16_t* message;
    // Points at a place of the layout; showFigure finds the picture by that place's name.
    const Place* figure;
    const char* sound; // relative to the program folder; none for the login
    bool okEnabled;
};

// One row a mode, searched by lookOf, so the order of the rows carries no meaning. A new mode
// needs its row here to get a text on the window.
const ModeLook kModes[] = {
    {MessageMode::ExerciseAbandoned, u"Ćwiczenie", u"Bieżące ćwiczenie zostało przerwane przez użytkownika!", &L::kWarningFigure,
     "fx_snd/win_err.wav", true},
    {MessageMode::ExerciseFinished, u"Ćwiczenie", u"Ćwiczenie zostało zakończone. Teraz możesz zapoznać się z oceną...", &L::kFinishedFigure,
     "fx_snd/win_end.wav", true},
    {MessageMode::ExerciseOverTimeLimit, u"Piszesz zbyt długo!",
     u"Ćwiczenie zostało przerwane - przekroczono limit czasu. Zbyt długo szukasz właściwych klawiszy. "
     u"Skoncentruj się!!",
     &L::kWarningFigure, "fx_snd/win_err.wav", true},
    {MessageMode::GameAbandoned, u"Gra - „Wyłącz palnik”", u"Gra została przerwana przez użytkownika...", &L::kWarningFigure,
     "fx_snd/win_err.wav", true},
    {MessageMode::GameWon, u"Gra - „Wyłącz palnik”", u"BRAWO!!! Udało Ci się wyłączyć palnik na czas!", &L::kWonFigure,
     "fx_snd/key_fan.wav", true},
    {MessageMode::Login, u"Logowanie", u"Wybierz nazwę użytkownika i kliknij na OK.", &L::kLoginFigure, nullptr, false},
};

// The pointer leads into the static table and stays valid as long as the program runs; a mode
// without a row gives null.
const ModeLook* lookOf(MessageMode mode)
{
    for (const ModeLook& m : kModes)
        if (m.mode == mode)
            return &m;
    return nullptr;
}

// The row height counts the grid line: 16 + 1 = 17 pixels, so the header and two rows take 51 of
// the list's 53.
const UserList::Look kUserListLook{L::kRowHeight + L::kGridLineWidth, L::kNumberColumnWidth, L::kNameColumnWidth,
                                   QAbstractItemView::SelectItems, Qt::AlignLeft | Qt::AlignVCenter, kFixedCell};

} // namespace

MessageWindow::MessageWindow(QWidget* parent) : QWidget(parent), playSound_(PlaySoundAsync)
{
    setObjectName(QStringLiteral("Form8"));
    setUpCourseWindow(*this, {L::kWidth, L::kHeight}, {.tracksPointer = true});
    // Modal to the window it is about (its transient parent, set by the course).
    setWindowModality(Qt::WindowModal);
    createControls();
}

void MessageWindow::createControls()
{
    // Siblings created later lie on top in Qt, so the background must come first, and the greyed
    // OK, the hot spot and the arrow follow in that order.
    background_ = placeControl<Picture>(this, L::kBackground);
    background_->setDesign(QStringLiteral("message/background.png"));
    // Over the bare background the arrow at OK goes.
    connect(background_, &Picture::hovered, this, [this] { setShown(okArrow_, false); });

    // The figures share one rectangle and start hidden; showFigure reveals the one a message
    // needs.
    auto figure = [this](const Place& place, const char* picture) {
        auto* image = placeControl<Picture>(this, place);
        image->setDesign(QStringLiteral("message/%1.png").arg(QLatin1String(picture)));
        image->hide();
        return image;
    };
    warningFigure_ = figure(L::kWarningFigure, "figure_card");
    finishedFigure_ = figure(L::kFinishedFigure, "figure_document");
    wonFigure_ = figure(L::kWonFigure, "figure_die");
    loginFigure_ = figure(L::kLoginFigure, "figure_folder");

    title_ = placeControl<TextLabel>(this, L::kTitle, 16, true);
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(Style::kYellow.name()));
    text_ = placeControl<TextLabel>(this, L::kText, 16);
    text_->setStyleSheet(QStringLiteral("color: %1;").arg(Style::kInk.name()));
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    users_ = new QTableWidget(this);
    setUpUserList();

    okGreyed_ = placeControl<Picture>(this, L::kOkGreyed);
    okGreyed_->setDesign(QStringLiteral("message/ok_grey.png"));
    okGreyed_->hide();
    ok_ = placeControl<HotSpot>(this, L::kOk);
    connect(ok_, &HotSpot::clicked, this, guarded(this, &MessageWindow::okClicked));
    connect(ok_, &HotSpot::hovered, this, [this] { setShown(okArrow_, true); });
    okArrow_ = placeControl<Picture>(this, L::kOkArrow);
    okArrow_->setDesign(QStringLiteral("message/arrow.png"));
    okArrow_->hide();

    // Texts and pictures let the pointer through: moving over them counts as
    // the background (the arrow goes), and the arrow never stands in OK's way.
    for (QWidget* passive : std::initializer_list<QWidget*>{title_, text_, warningFigure_, finishedFigure_, wonFigure_, loginFigure_, okGreyed_,
                                                            okArrow_})
        passive->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MessageWindow::setUpUserList()
{
    users_->setObjectName(QString::fromLatin1(L::kUsers.name));
    users_->setGeometry(L::kUsers.rect);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    users_->setFont(font);
    // The fixed header row is the table's header; row r of the table is record r.
    users_->verticalHeader()->setMinimumSectionSize(kUserListLook.rowHeight);
    // Qt does not let a row go below the header's minimum section size, so that minimum was
    // lowered to the row height before the look is applied.
    UserList::prepare(*users_, kUserListLook);
    QHeaderView* header = users_->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFont(font);
    users_->setCornerButtonEnabled(false);
    users_->setFocusPolicy(Qt::NoFocus);
    users_->setStyleSheet(QStringLiteral("QTableWidget { background: white; gridline-color: %1; }"
                                              "QHeaderView::section { background: %2; color: black; border: 0;"
                                              " border-right: 1px solid %1; border-bottom: 1px solid %1;"
                                              " padding-left: 2px; }")
                                   .arg(kGridLine.name(), kFixedCell.name()));
    // The number column is fixed: the list never scrolls sideways, even to
    // bring the wide name column fully into view.
    QScrollBar* sideways = users_->horizontalScrollBar();
    // setValue(0) sends valueChanged again only if the value really changes, so the nested call at
    // 0 ends the chain instead of looping.
    connect(sideways, &QScrollBar::valueChanged, sideways, [sideways] { sideways->setValue(0); });
    users_->hide();
    connect(users_, &QTableWidget::cellClicked, this, guarded([this](int row, int) {
        // Wherever in the row the click fell, the name cell becomes the current one; userClicked
        // takes its row from there, so this has to come first.
        users_->setCurrentCell(row, 1);
        userClicked();
    }));
}

void MessageWindow::setSoundPlayer(SoundPlayer player)
{
    // An empty function brings the normal player back, so playSound_ can be called without a
    // check.
    playSound_ = player ? std::move(player) : SoundPlayer(PlaySoundAsync);
}

void MessageWindow::setMessage(const Message& message, QWidget* returnTo)
{
    lastMessage_ = message;
    ++messageCount_;

    lastCaller_ = message.caller;
    // returnTo_ is a QPointer: if the caller is destroyed while the message is up it turns null,
    // which is why it is tested before each use.
    returnTo_ = returnTo;
    if (returnTo_)
        returnTo_->setEnabled(false);
    // Leftovers of an earlier login would otherwise show under an exercise or game message; the
    // login branch below turns both on again.
    setShown(okGreyed_, false);
    setShown(users_, false);

    const ModeLook* m = lookOf(message.mode);
    if (!m)
        return;
    const bool login = message.mode == MessageMode::Login;
    if (login)
        setShown(users_, true);
    title_->setText(QString::fromUtf16(m->title));
    text_->setText(QString::fromUtf16(m->message));
    showFigure(*m->figure);
    // For the login this only sets the starting state: refreshUserList enables OK again if a name
    // is still chosen from before.
    ok_->setEnabled(m->okEnabled);
    if (m->sound)
        playSound_(QString::fromLatin1(m->sound));
    if (!login)
        return;

    // OK looks greyed from the start, before the file is touched; refreshUserList then settles it
    // by whether a name is chosen.
    setShown(okGreyed_, true);
    try {
        ResultsFile::CreateIfMissing();
        refreshUserList();
    } catch (const IoError&) {
        // Without its list the login cannot go on and the window is not shown:
        // the caller must not stay disabled.
        if (returnTo_)
            returnTo_->setEnabled(true);
        throw;
    }
}

void MessageWindow::showFigure(const Place& figure)
{
    // Exactly the picture whose object name matches is shown and the others are hidden, so no
    // separate step is needed to remove the previous figure.
    for (Picture* picture : {warningFigure_, finishedFigure_, wonFigure_, loginFigure_})
        setShown(picture, picture->objectName() == QLatin1String(figure.name));
}

void MessageWindow::refreshUserList()
{
    const QStringList users = ResultsFile::ListUsers();
    // chosenUser_ outlives a login, so at a second login OK is ready at once. The name may be gone
    // from the list by then; okClicked looks it up again.
    const bool chosen = !chosenUser_.isEmpty();
    ok_->setEnabled(chosen);
    setShown(okGreyed_, !chosen);
    UserList::show(*users_, users, kUserListLook);
}

void MessageWindow::userClicked()
{
    const int row = users_->currentRow();
    // currentRow() is -1 when the table has no current cell, and that is no record number.
    if (row < 0)
        return;
    // The table row serves directly as the record number, so the list must keep the order of the
    // records in the file, with no sorting or gaps.
    chosenUser_ = ResultsFile::ReadUserRecord(row).userName();
    if (!chosenUser_.isEmpty()) {
        ok_->setEnabled(true);
        setShown(okGreyed_, false);
    }
}

void MessageWindow::okClicked()
{
    playSound_(QStringLiteral("fx_snd/key_kli1.wav"));
    // Only the main menu's message is a login; for an exercise or a game the name checks are
    // skipped. Before the first message lastCaller_ is empty and equals no caller.
    if (lastCaller_ == MessageCaller::MainMenu) {
        // The window stays open, its caller still disabled, for another choice.
        if (chosenUser_.isEmpty()) {
            showWarning(this, QStringLiteral("Nie została podana nazwa użytkownika.\nKoniecznie podaj nazwę."));
            return;
        }
        // The name was read when the row was clicked, perhaps for an earlier login, so it is
        // checked against the file before anybody is logged in.
        if (!ResultsFile::FindUser(chosenUser_)) {
            showWarning(this, QStringLiteral("Użytkownik o podanej nazwie nie istnieje.\nPodaj inną nazwę."));
            return;
        }
        (learner_ ? *learner_ : ownLearner_).logIn(chosenUser_);
        setShown(users_, false);
    }
    // A disabled widget cannot take the focus, so the caller is enabled before resetAfterOk hides
    // this window.
    if (returnTo_)
        returnTo_->setEnabled(true);
    resetAfterOk();
}

void MessageWindow::resetAfterOk()
{
    // Hiding comes first, so the learner does not see the texts and figures vanish one by one.
    // chosenUser_ is left alone on purpose of the next login, which starts from it.
    hide();
    title_->clear();
    text_->clear();
    for (Picture* picture : {okArrow_, warningFigure_, finishedFigure_, wonFigure_, okGreyed_, loginFigure_})
        setShown(picture, false);
}

void MessageWindow::showEvent(QShowEvent* event)
{
    // The centres are brought together: on a 1920 x 1080 screen at the origin, (959, 539) minus
    // (249, 95) puts the 500 x 191 window at (710, 444).
    if (const QScreen* screen = this->screen())
        move(screen->geometry().center() - rect().center());
    // Shown again after another screen was raised, the window would come
    // back underneath it (without a window manager nothing lifts it): the
    // learner could not reach OK and the disabled caller would stay so.
    raise();
    QWidget::showEvent(event);
}
