#include "results/messagewindow.h"

#include "art/style.h"
#include "common/application.h"
#include "common/controls.h"
#include "media/mediaplayer.h"
#include "results/historyaccess.h"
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

// What Okno puts on the window for each mode.
struct ModeLook {
    MessageMode mode;
    const char16_t* title;
    const char16_t* message;
    Picture* MessageWindow::*figure;
    const char* sound; // relative to the program folder; none for the login
    bool okEnabled;
};

const ModeLook kModes[] = {
    {MessageMode::ExerciseAbandoned, u"Ćwiczenie", u"Bieżące ćwiczenie zostało przerwane przez użytkownika!", &MessageWindow::Image3,
     "fx_snd/win_err.wav", true},
    {MessageMode::ExerciseFinished, u"Ćwiczenie", u"Ćwiczenie zostało zakończone. Teraz możesz zapoznać się z oceną...", &MessageWindow::Image4,
     "fx_snd/win_end.wav", true},
    {MessageMode::ExerciseOverTimeLimit, u"Piszesz zbyt długo!",
     u"Ćwiczenie zostało przerwane - przekroczono limit czasu. Zbyt długo szukasz właściwych klawiszy. "
     u"Skoncentruj się!!",
     &MessageWindow::Image3, "fx_snd/win_err.wav", true},
    {MessageMode::GameAbandoned, u"Gra - \"Wyłącz palnik\"", u"Gra została przerwana przez użytkownika...", &MessageWindow::Image3,
     "fx_snd/win_err.wav", true},
    {MessageMode::GameWon, u"Gra - \"Wyłącz palnik\"", u"BRAWO!!! Udało Ci się wyłączyć palnik na czas!", &MessageWindow::Image5,
     "fx_snd/key_fan.wav", true},
    {MessageMode::Login, u"Logowanie", u"Wybierz nazwę użytkownika i kliknij na OK.", &MessageWindow::Image7, nullptr, false},
};

const ModeLook* lookOf(MessageMode mode)
{
    for (const ModeLook& m : kModes)
        if (m.mode == mode)
            return &m;
    return nullptr;
}

// The user whose result is recorded. Without a settings file (normally made at
// start-up) the result goes to "Anonim", the name a fresh file would hold.
QString recordingUser()
{
    return SettingsFile::currentUser();
}

const UserList::Look kUserListLook{L::kRowHeight + L::kGridLineWidth, L::kNumberColumnWidth, L::kNameColumnWidth,
                                   QAbstractItemView::SelectItems, Qt::AlignLeft | Qt::AlignVCenter, kFixedCell};

} // namespace

MessageWindow::MessageWindow(QWidget* parent) : QWidget(parent), playSound_(PlaySoundAsync)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(L::kWidth, L::kHeight);
    setMouseTracking(true);
    createControls();
}

void MessageWindow::createControls()
{
    Image1 = new Picture(this, QStringLiteral("Image1"), L::Image1);
    Image1->setDesign(QStringLiteral("message/background.png"));
    connect(Image1, &Picture::hovered, this, &MessageWindow::Image1MouseMove);

    auto figure = [this](const char* name, const char* picture) {
        auto* image = new Picture(this, QLatin1String(name), L::Figure);
        image->setDesign(QStringLiteral("message/%1.png").arg(QLatin1String(picture)));
        image->hide();
        return image;
    };
    Image3 = figure("Image3", "figure_card");
    Image4 = figure("Image4", "figure_document");
    Image5 = figure("Image5", "figure_die");
    Image7 = figure("Image7", "figure_folder");

    Label2 = new TextLabel(this, QStringLiteral("Label2"), L::Label2, 16, true);
    Label2->setStyleSheet(QStringLiteral("color: %1;").arg(Style::kYellow.name()));
    Label3 = new TextLabel(this, QStringLiteral("Label3"), L::Label3, 16);
    Label3->setStyleSheet(QStringLiteral("color: %1;").arg(Style::kInk.name()));
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    StringGrid1 = new QTableWidget(this);
    setupGrid();

    Image6 = new Picture(this, QStringLiteral("Image6"), L::Image6);
    Image6->setDesign(QStringLiteral("message/ok_grey.png"));
    Image6->hide();
    Label1 = new HotSpot(this, QStringLiteral("Label1"), L::Label1);
    connect(Label1, &HotSpot::clicked, this, &MessageWindow::Label1Click);
    connect(Label1, &HotSpot::hovered, this, &MessageWindow::Label1MouseMove);
    Image2 = new Picture(this, QStringLiteral("Image2"), L::Image2);
    Image2->setDesign(QStringLiteral("message/arrow.png"));
    Image2->hide();

    // Texts and pictures let the pointer through: moving over them counts as
    // the background (the arrow goes), and the arrow never stands in OK's way.
    for (QWidget* passive : std::initializer_list<QWidget*>{Label2, Label3, Image3, Image4, Image5, Image7, Image6,
                                                            Image2})
        passive->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MessageWindow::setupGrid()
{
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(L::StringGrid1);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    StringGrid1->setFont(font);
    // The fixed header row is the table's header; row r of the table is record r.
    StringGrid1->verticalHeader()->setMinimumSectionSize(kUserListLook.rowHeight);
    UserList::prepare(*StringGrid1, kUserListLook);
    QHeaderView* header = StringGrid1->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFont(font);
    StringGrid1->setCornerButtonEnabled(false);
    StringGrid1->setFocusPolicy(Qt::NoFocus);
    StringGrid1->setStyleSheet(QStringLiteral("QTableWidget { background: white; gridline-color: %1; }"
                                              "QHeaderView::section { background: %2; color: black; border: 0;"
                                              " border-right: 1px solid %1; border-bottom: 1px solid %1;"
                                              " padding-left: 2px; }")
                                   .arg(kGridLine.name(), kFixedCell.name()));
    // The number column is fixed: the list never scrolls sideways, even to
    // bring the wide name column fully into view.
    QScrollBar* sideways = StringGrid1->horizontalScrollBar();
    connect(sideways, &QScrollBar::valueChanged, sideways, [sideways] { sideways->setValue(0); });
    StringGrid1->hide();
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int) {
        StringGrid1->setCurrentCell(row, 1);
        StringGrid1Click();
    });
}

void MessageWindow::setSoundPlayer(SoundPlayer player)
{
    playSound_ = player ? std::move(player) : SoundPlayer(PlaySoundAsync);
}

void MessageWindow::Okno(const Message& message, QWidget* returnTo)
{
    lastCall = message;
    ++callCount;

    if (isExerciseEnd(message.mode)) {
        const QString user = recordingUser();
        ResultsFile::RecordResult(user, message.exerciseNumber, static_cast<int>(message.mode), message.gradeText,
                                  message.precisionText, message.speedText);
        // wyniki.dat first; the history never stands in the run's way: a
        // failure leaves its message for the course to show.
        HistoryRun run = historyRunOf(message.run, message.mode, user, QDateTime::currentDateTime());
        run.exercise = message.exerciseNumber; // the exercise wyniki.dat recorded
        HistoryAccess::record(run);
    }
    lastCaller_ = message.caller;
    returnTo_ = returnTo;
    if (returnTo_)
        returnTo_->setEnabled(false);
    setShown(Image6, false);
    setShown(StringGrid1, false);

    const ModeLook* m = lookOf(message.mode);
    if (!m)
        return;
    const bool login = message.mode == MessageMode::Login;
    if (login)
        setShown(StringGrid1, true);
    Label2->setText(QString::fromUtf16(m->title));
    Label3->setText(QString::fromUtf16(m->message));
    showFigure(this->*(m->figure));
    Label1->setEnabled(m->okEnabled);
    if (m->sound)
        playSound_(QString::fromLatin1(m->sound));
    if (!login)
        return;

    setShown(Image6, true);
    try {
        ResultsFile::CreateIfMissing();
        Odswierz_Tabele1();
    } catch (const IoError&) {
        // Without its list the login cannot go on and the window is not shown:
        // the caller must not stay disabled.
        if (returnTo_)
            returnTo_->setEnabled(true);
        throw;
    }
}

void MessageWindow::showFigure(Picture* figure)
{
    for (Picture* other : {Image3, Image4, Image5, Image7})
        setShown(other, other == figure);
}

void MessageWindow::Odswierz_Tabele1()
{
    const QStringList users = ResultsFile::ListUsers();
    const bool chosen = !ChosenUser.isEmpty();
    Label1->setEnabled(chosen);
    setShown(Image6, !chosen);
    UserList::show(*StringGrid1, users, kUserListLook);
}

void MessageWindow::StringGrid1Click()
{
    const int row = StringGrid1->currentRow();
    if (row < 0)
        return;
    ChosenUser = ResultsFile::ReadUserRecord(row).userName();
    if (!ChosenUser.isEmpty()) {
        Label1->setEnabled(true);
        setShown(Image6, false);
    }
}

void MessageWindow::Label1Click()
{
    playSound_(QStringLiteral("fx_snd/key_kli1.wav"));
    if (lastCaller_ == MessageCaller::MainMenu) {
        // The window stays open, its caller still disabled, for another choice.
        if (ChosenUser.isEmpty()) {
            showWarning(this, QStringLiteral("Nie została podana nazwa użytkownika.\nKoniecznie podaj nazwę."));
            return;
        }
        if (!ResultsFile::FindUser(ChosenUser)) {
            showWarning(this, QStringLiteral("Użytkownik o podanej nazwie nie istnieje.\nPodaj inną nazwę."));
            return;
        }
        SettingsFile::storeCurrentUser(ChosenUser);
        setShown(StringGrid1, false);
    }
    if (returnTo_)
        returnTo_->setEnabled(true);
    resetAfterOk();
}

void MessageWindow::resetAfterOk()
{
    hide();
    Label2->clear();
    Label3->clear();
    for (Picture* picture : {Image2, Image3, Image4, Image5, Image6, Image7})
        setShown(picture, false);
}

void MessageWindow::Label1MouseMove()
{
    setShown(Image2, true);
}

void MessageWindow::Image1MouseMove()
{
    setShown(Image2, false);
}

void MessageWindow::showEvent(QShowEvent* event)
{
    if (const QScreen* screen = this->screen())
        move(screen->geometry().center() - rect().center());
    // Shown again after another screen was raised, the window would come
    // back underneath it (without a window manager nothing lifts it): the
    // learner could not reach OK and the disabled caller would stay so.
    raise();
    QWidget::showEvent(event);
}
