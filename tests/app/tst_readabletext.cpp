// Every text a learner reads is large enough at scale 1: 8 px of cap height
// for captions, notices and controls, 6 px for the letters on the keys of the
// small keyboard drawings (a key without a letter is allowed, an unreadable
// letter is not).
//
// The painted pictures are measured on the generator's own record of each text
// it drew (font and rectangle, design/texts/<job>.txt in the build tree); a
// source check makes sure no picture draws text past that record. The windows
// are measured on their labels, buttons, frames, tabs and tables. Each window
// is grabbed into the build tree (e2e-artefacts/readable) for a person to look
// at; the program runs at scale 1 and again at scale 2.

#include "app/course.h"
#include "app/introwindow.h"
#include "app/mainmenuwindow.h"
#include "art/style.h"
#include "coursewindows.h"
#include "engine/exercisewindow.h"
#include "game/gamewindow.h"
#include "presentation/pages.h"
#include "presentation/presentationlayout.h"
#include "presentation/presentationwindow.h"
#include "results/message.h"
#include "results/messagewindow.h"
#include "results/resultsfile.h"
#include "results/resultswindow.h"
#include "settings/configdialog.h"
#include "settings/configdialogdriver.h"
#include "settings/settingsrecord.h"
#include "support/testfolder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

QString shotDir()
{
    return QStringLiteral(ORBIKA_SHOT_DIR);
}

// A text too small for its role (or cut by its control): where it is and
// how large it came out.
struct SmallText {
    // For a painted text the picture and its position, for a control the window, object name and
    // class; for a record that cannot be used, the file.
    QString where;
    QString text;
    int capHeight;
    // The cap height asked for. It is 0, like capHeight, in the entries that stand for an
    // unreadable record.
    int needed;
    bool cut = false;
};

// One line for each text, so that a single failure message lists everything that has to be
// enlarged.
QString describe(const QList<SmallText>& texts)
{
    QStringList lines;
    for (const SmallText& t : texts)
        lines.append(QStringLiteral("%1: \"%2\" cap height %3 px, needs %4%5")
                         .arg(t.where, t.text)
                         .arg(t.capHeight)
                         .arg(t.needed)
                         .arg(t.cut ? QStringLiteral("; does not fit its control") : QString()));
    return lines.join(QLatin1Char('\n'));
}

// The texts of one job's record that are too small.
QList<SmallText> smallPaintedTexts(const QString& file, int& count)
{
    QFile log(file);
    // A record that cannot be opened counts as a small text. The caller demands an empty list, so
    // a missing record fails the test instead of passing as a picture without texts.
    if (!log.open(QIODevice::ReadOnly))
        return {{file, QStringLiteral("(cannot be read)"), 0, 0}};
    QList<SmallText> small;
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char('\t'));
        // A line has ten fields separated by tabs: 1 is the role, 2 to 4 the font's family, pixel
        // size and bold flag, 5 and 6 the position, 9 the text. Any other number of fields returns
        // the line itself as the only finding, in place of those gathered so far.
        if (f.size() != 10)
            return {{file, line, 0, 0}};
        // Added up across all jobs; paintedTexts() uses the total to see that the records are not
        // nearly empty.
        ++count;
        // Any role other than "reading" or "key" is taken as Shape.
        const Style::TextRole role = f[1] == QLatin1String("reading") ? Style::TextRole::Reading
                                     : f[1] == QLatin1String("key")   ? Style::TextRole::KeyLabel
                                                                      : Style::TextRole::Shape;
        // The font is rebuilt from the record and measured here, so the result depends on the same
        // family being available to the test as to the generator.
        QFont font(f[2]);
        font.setPixelSize(f[3].toInt());
        font.setBold(f[4] == QLatin1String("1"));
        if (!Style::largeEnough(font, role))
            small.append({QStringLiteral("%1 at %2,%3").arg(f[0], f[5], f[6]), f[9], QFontMetrics(font).capHeight(),
                          Style::minimumCapHeight(role)});
    }
    return small;
}

// The text a widget shows itself, if any.
QString shownText(const QWidget* w)
{
    // A label with a pixmap yields nothing: texts inside pictures are measured on the generator's
    // record.
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->pixmap().isNull() ? label->text() : QString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(w))
        return box->title();
    // An empty field is judged by its placeholder, which is what the learner then sees.
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    // One tab stands for all of them, as the size is taken from the widget's font and not from the
    // single text. Tables and headers are sampled by their first entry in the same way.
    if (const auto* tabs = qobject_cast<const QTabBar*>(w))
        return tabs->count() > 0 ? tabs->tabText(0) : QString();
    // A cell that was never filled has no item, so the pointer is tested before its text is read.
    if (const auto* table = qobject_cast<const QTableWidget*>(w))
        return table->rowCount() > 0 && table->columnCount() > 0 && table->item(0, 0) ? table->item(0, 0)->text()
                                                                                         : QString();
    if (const auto* header = qobject_cast<const QHeaderView*>(w))
        return header->model() && header->count() > 0
                   ? header->model()->headerData(0, header->orientation()).toString()
                   : QString();
    // An empty result makes smallWidgetTexts() pass over the widget without counting it.
    return {};
}

// Whether a label's or a button's text fits inside it (a notice of two
// lines in a strip of one is cut).
bool fits(const QWidget* w, const QString& text)
{
    const QFontMetrics metrics(w->font());
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        // The room left inside the label's frame and margins, not its full size.
        const QRect room = label->contentsRect();
        // Plain font metrics would measure the markup as if it were text, so rich text is let
        // through unmeasured.
        if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
            return true;
        // With wrapping on, the text is broken at the room's width and grows downwards, so a
        // notice that needs two lines fails on its height. Without wrapping it fails on its width.
        const QRect needed = metrics.boundingRect(room, int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0), text);
        return needed.height() <= room.height() && needed.width() <= room.width();
    }
    // Leaves 8 px for the button's edges: a text 60 px wide needs a button of at least 68. This
    // test has to come before the next one, because a QPushButton is a QAbstractButton too.
    if (const auto* button = qobject_cast<const QPushButton*>(w))
        return metrics.horizontalAdvance(text) + 8 <= button->width();
    // A check box or radio button: its mark and its text.
    if (const auto* option = qobject_cast<const QAbstractButton*>(w))
        return option->sizeHint().width() <= option->width();
    return true;
}

// The texts of `window`'s visible controls that are too small or do not fit.
QList<SmallText> smallWidgetTexts(QWidget* window, int& count)
{
    QList<SmallText> small;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Visibility is asked relative to the window, so controls on a tab page that is not in
        // front are skipped. That is why each page of the settings dialog has a row of its own.
        if (!w->isVisibleTo(window))
            continue;
        const QString text = shownText(w).trimmed();
        if (text.isEmpty())
            continue;
        ++count;
        // Measured on the widget's effective font, including what it inherits from its parents or
        // a style sheet.
        const int cap = QFontMetrics(w->font()).capHeight();
        const bool cut = !fits(w, text);
        // A text of sufficient size is still reported if its control cuts it. Controls are held to
        // the reading size throughout; the smaller limit for keys applies to painted texts only.
        if (cap < Style::kReadableCapHeight || cut)
            small.append({window->objectName() + QLatin1Char('/') + w->objectName() + QLatin1Char(' ') +
                              QString::fromLatin1(w->metaObject()->className()),
                          text, cap, Style::kReadableCapHeight, cut});
    }
    return small;
}

} // namespace

// Two independent measurements: the painted pictures through the generator's records, and the live
// windows through their widgets. The window rows share one folder, one course and one settings
// dialog, so each row hides its window when it is done.
class ReadableTextTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void picturesDrawEveryTextThroughTheRecord();
    void paintedTexts();
    void windows_data();
    void windows();

private:
    // Shows the window `name` as a learner sees it; null if it never appeared.
    QWidget* showWindow(const QString& name);
    void grab(QWidget* window, const QString& name);
    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<CourseWindows> course_;
    // Created by the first "config" row that runs and kept for the others.
    std::unique_ptr<ConfigDialog> dialog_;
};

void ReadableTextTest::initTestCase()
{
    // The folder comes first, then the results and settings files, and the course last, so that
    // the windows find the learner and the results already there.
    folder_ = std::make_unique<TestFolder>(
        QStringList{"fx_snd", "fx_mov", "fx_key", "ed_1", "ed_2", "ed_3", "ciagi.fas", "k_wyrazy.fas", "d_wyrazy.fas",
                    "zdania.fas"});
    ResultsFile::CreateResultsFile();
    ResultsFile::AddUser(QStringLiteral("Ola"));
    // Results are recorded so that the table has filled cells to measure; an empty one would give
    // shownText() nothing.
    ResultsFile::RecordResult(QStringLiteral("Ola"), 10, 2, QStringLiteral("bardzo dobry"), QStringLiteral("98,5%"),
                              QStringLiteral("152 zn/min"));
    ResultsFile::RecordResult(QStringLiteral("Ola"), 3, 2, QStringLiteral("celujący"), QStringLiteral("100,0%"),
                              QStringLiteral("214 zn/min"));
    SettingsRecord settings = SettingsRecord::defaults();
    // openForCurrentUser() goes by this name, so it has to be the user whose results were just
    // recorded.
    settings.setCurrentUser(QStringLiteral("Ola"));
    SettingsFile::create(settings);
    course_ = std::make_unique<CourseWindows>();
    // Keeps the intro from handing over to the menu by itself in the middle of a row.
    course_->course().intro()->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    QDir().mkpath(shotDir());
}

void ReadableTextTest::cleanupTestCase()
{
    // Torn down in the reverse order of creation, the folder last, while the test still controls
    // the order.
    dialog_.reset();
    course_.reset();
    folder_.reset();
}

// QPainter::drawText outside the one helper would draw a text the record
// never sees.
void ReadableTextTest::picturesDrawEveryTextThroughTheRecord()
{
    // Looks for the name followed by an opening bracket, with or without a space between. It
    // searches plain source text, so a match inside a comment counts as well.
    const QRegularExpression direct(QStringLiteral(R"(\b(drawText|drawStaticText|addText)\s*\()"));
    int files = 0;
    for (QDirIterator it(QStringLiteral(ORBIKA_ASSET_SOURCES), {QStringLiteral("*.cpp"), QStringLiteral("*.h")});
         it.hasNext();) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        ++files;
        const QString source = QString::fromUtf8(file.readAll());
        const QRegularExpressionMatch match = direct.match(source);
        QVERIFY2(!match.hasMatch(), qPrintable(QStringLiteral("%1 line %2 draws text itself; use Style::text")
                                                   .arg(file.fileName())
                                                   .arg(source.left(match.capturedStart()).count(QLatin1Char('\n')) + 1)));
    }
    // A wrong or empty source folder would let the loop pass without reading anything; this
    // catches it.
    QVERIFY(files > 10);
}

void ReadableTextTest::paintedTexts()
{
    const QStringList jobs = QStringLiteral(ORBIKA_ASSET_JOBS).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QVERIFY(jobs.size() > 10);
    QList<SmallText> small;
    int count = 0;
    // All jobs are read before anything is judged, so one run reports every text that is too
    // small.
    for (const QString& job : jobs)
        small += smallPaintedTexts(QStringLiteral(ORBIKA_TEXT_LOGS) + QLatin1Char('/') + job + QStringLiteral(".txt"),
                                   count);
    qInfo("%d texts in the pictures of %lld jobs", count, qlonglong(jobs.size()));
    QVERIFY(count > 300);
    QVERIFY2(small.isEmpty(), qPrintable(QStringLiteral("%1 texts too small:\n").arg(small.size()) + describe(small)));
}

QWidget* ReadableTextTest::showWindow(const QString& name)
{
    // A name is a window, followed for some of them by a number that is read from the name's tail:
    // exercise, page or tab. A new window needs a branch here and a name in windows_data(); an
    // unknown name leaves `window` null and fails the row.
    Course& course = course_->course();
    QWidget* window = nullptr;
    if (name == QLatin1String("menu")) {
        window = course.mainMenu();
        window->show();
        course.mainMenu()->start();
        // Letters are reported missing so that the keyboard notice is on show and gets measured
        // with the rest.
        course.mainMenu()->setMissingLetters(QStringLiteral("ąę"));
    } else if (name.startsWith(QLatin1String("exercise"))) {
        course.exercise()->open(name.mid(8).toInt());
        window = course.exercise();
        window->show();
    } else if (name.startsWith(QLatin1String("keyboard")) || name.startsWith(QLatin1String("workstation"))) {
        const bool keyboard = name.startsWith(QLatin1String("keyboard"));
        PresentationWindow* presentation = course.presentation();
        presentation->open(keyboard ? Presentations::kKeyboard : Presentations::kWorkstation);
        presentation->show();
        // The clicks below go to the native window, which must be on the screen before it can take
        // them.
        if (!QTest::qWaitForWindowExposed(presentation))
            return nullptr;
        // The page number follows the 8 letters of "keyboard" or the 11 of "workstation":
        // "workstation10" gives 10.
        const int page = name.mid(keyboard ? 8 : 11).toInt();
        // The presentation opens on its first page, so page 4 takes three clicks on the next
        // button and page 1 none.
        for (int i = 1; i < page; ++i)
            QTest::mouseClick(presentation->windowHandle(), Qt::LeftButton, {},
                              PresentationLayout::kNext.rect.center());
        window = presentation;
    } else if (name == QLatin1String("game")) {
        course.game()->newGame();
        window = course.game();
        window->show();
    } else if (name == QLatin1String("results")) {
        course.results()->openForCurrentUser();
        window = course.results();
        window->show();
    } else if (name == QLatin1String("message")) {
        Message message;
        message.caller = MessageCaller::Game;
        message.mode = MessageMode::GameWon;
        course.message()->setMessage(message, course.mainMenu());
        window = course.message();
        window->show();
    } else if (name.startsWith(QLatin1String("config"))) {
        if (!dialog_) {
            dialog_ = std::make_unique<ConfigDialog>();
            ConfigDialogDriver::open(*dialog_);
        }
        // Rows count the tabs from 1, the widget from 0: "config1" selects index 0.
        dialog_->findChild<QTabWidget*>()->setCurrentIndex(name.mid(6).toInt() - 1);
        window = dialog_.get();
        window->show();
    }
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    // Lets pending layout and paint events run, so that sizes and grabs are those of the finished
    // window.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return window;
}

void ReadableTextTest::grab(QWidget* window, const QString& name)
{
    // The pixel ratio goes into the file name, so the run at scale 2 does not overwrite the
    // pictures of the run at scale 1.
    const QImage shot = window->grab().toImage();
    QVERIFY(shot.save(shotDir() + QStringLiteral("/scale%1-%2.png").arg(int(shot.devicePixelRatio())).arg(name)));
}

void ReadableTextTest::windows_data()
{
    QTest::addColumn<QString>("name");
    // These seven, 11 keyboard pages, 10 workstation pages and 5 settings tabs make 33 rows.
    QStringList names{"results", "menu", "exercise1", "exercise9", "exercise21", "game", "message"};
    for (int page = 1; page <= 11; ++page)
        names.append(QStringLiteral("keyboard%1").arg(page));
    for (int page = 1; page <= 10; ++page)
        names.append(QStringLiteral("workstation%1").arg(page));
    for (int page = 1; page <= 5; ++page)
        names.append(QStringLiteral("config%1").arg(page));
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void ReadableTextTest::windows()
{
    QFETCH(QString, name);
    QWidget* window = showWindow(name);
    QVERIFY(window);
    grab(window, name);
    if (name == QLatin1String("results")) {
        // The table's right end, as far as it scrolls.
        auto* table = window->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
        QVERIFY(table);
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
        grab(window, name + QStringLiteral("-right"));
        table->horizontalScrollBar()->setValue(0);
    }
    int count = 0;
    const QList<SmallText> small = smallWidgetTexts(window, count);
    // Presentation pages may consist of painted pictures alone, so they are allowed to have no
    // widget text. Any other window without text was not shown properly.
    if (!name.startsWith(QLatin1String("keyboard")) && !name.startsWith(QLatin1String("workstation")))
        QVERIFY(count > 0);
    QVERIFY2(small.isEmpty(), qPrintable(describe(small)));
    window->hide();
}

QTEST_MAIN(ReadableTextTest)
#include "tst_readabletext.moc"
