/*
 * Watches the whole application for message boxes being shown and clicks a button in each one a
 * test has prepared for. answerNext() queues answers and ErrorBoxes registers itself, both with
 * the single Answerer. When a box appears, a queued answer that fits it is used first; only
 * without one do the living ErrorBoxes take an error box. Any other box stays open.
 */
#include "support/messageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <deque>
#include <vector>

namespace {

// Function and data row, as in "saves/full"; without a row the part after the slash is empty.
QByteArray currentTest()
{
    return QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
}

struct Pending {
    MessageBoxes::Button button;
    QString boxName;
    QByteArray armedIn;
    std::shared_ptr<MessageBoxes::Seen> seen;
};

class Answerer : public QObject {
public:
    static Answerer& instance()
    {
        // The application owns the filter and deletes it; the QPointer then turns null, and a
        // later application gets a new one.
        static QPointer<Answerer> answerer;
        if (!answerer) {
            answerer = new Answerer(qApp);
            qApp->installEventFilter(answerer);
        }
        return *answerer;
    }

    // A box that was on screen before its answer was armed is answered too.
    void answerOpenBox()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            answerSoon(box);
    }

    std::deque<Pending> pending;
    std::vector<ErrorBoxes*> errorBoxes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                answerSoon(box);
        // The event is only observed and goes on to the box.
        return false;
    }

private:
    using QObject::QObject;

    // Once the box's own event loop runs: a click before would come back
    // from exec() before the box had waited at all.
    void answerSoon(QMessageBox* box)
    {
        // With the box as context, the call is dropped if the box is deleted first.
        QTimer::singleShot(0, box, [this, box] { answer(box); });
    }

    void answer(QMessageBox* box)
    {
        // A box can be scheduled twice, by its Show event and by answerOpenBox(). Once closed, it
        // must not use up a second answer.
        if (!box->isVisible())
            return;
        const QByteArray test = currentTest();
        std::erase_if(pending, [&](const Pending& p) { return p.armedIn != test; });
        // Answers that do not fit stay queued: one for "QuestionBox" is passed over when
        // "IoErrorBox" appears, and a later one without a name is taken.
        const auto match = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) {
            return p.boxName.isEmpty() || p.boxName == box->objectName();
        });
        if (match != pending.end()) {
            // Copied because erase() destroys the entry. The box is also read before the click,
            // which may end its life.
            const Pending p = *match;
            pending.erase(match);
            *p.seen = {true, box->objectName(), box->windowTitle(), box->text(), box->icon()};
            click(box, p.button);
            return;
        }
        if (!errorBoxes.empty() && box->objectName() == QLatin1String("IoErrorBox")) {
            for (ErrorBoxes* boxes : errorBoxes)
                boxes->texts << box->text();
            click(box, {});
        }
    }

    static void click(QMessageBox* box, const MessageBoxes::Button& button)
    {
        QAbstractButton* b = nullptr;
        if (!button.name.isEmpty())
            b = box->findChild<QAbstractButton*>(button.name);
        else if (button.standard != QMessageBox::NoButton)
            b = box->button(button.standard);
        else
            b = box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton()) : box->buttons().value(0);
        if (b)
            b->click();
        else
            qWarning("the message box \"%s\" has no such button", qPrintable(box->text()));
    }
};

} // namespace

std::shared_ptr<const MessageBoxes::Seen> MessageBoxes::answerNext(Button button, const QString& boxName)
{
    auto seen = std::make_shared<Seen>();
    Answerer& answerer = Answerer::instance();
    answerer.pending.push_back({std::move(button), boxName, currentTest(), seen});
    answerer.answerOpenBox();
    return seen;
}

bool MessageBoxes::anyShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget* w) { return w->isVisible() && qobject_cast<const QMessageBox*>(w); });
}

ErrorBoxes::ErrorBoxes()
{
    Answerer::instance().errorBoxes.push_back(this);
    Answerer::instance().answerOpenBox();
}

ErrorBoxes::~ErrorBoxes()
{
    // The list holds plain pointers, so this object must leave it before it is gone.
    std::erase(Answerer::instance().errorBoxes, this);
}
