#pragma once
// One exercise screen opened as the course opens it (open, then show), over a fresh program folder holding the settings file the
// main menu creates at start, with scripted draws and the message window
// beside it; driven like a user does: real key events (Polish
// letters as key events carrying their text) and mouse events at the hot-spot
// centres of the layout table.

#include "common/application.h"
#include "engine/exerciselayout.h"
#include "engine/keyboardgeometry.h"
#include "engine/keymissmarks.h"
#include "engine/exercisewindow.h"
#include "results/messagewindow.h"
#include "results/runrecorder.h"
#include "settings/settingsrecord.h"
#include "support/exercisecontrols.h"
#include "support/scriptedrandom.h"
#include "support/testfolder.h"

#include <QtTest>

class ExerciseScreen {
public:
    explicit ExerciseScreen(int exercise, std::vector<int> draws = {0},
                            const QStringList& assetFolders = {QStringLiteral("ed_3"), QStringLiteral("fx_key")})
        : folder(assetFolders)
    {
        SettingsFile::create(SettingsRecord::defaults());
        recorder.setLearner(learner);
        messages.setLearner(learner);
        form.setLearner(learner);
        // As the course wires them: the run's end is recorded, then goes to the
        // message window, which gives control back to the screen.
        QObject::connect(&form, &ExerciseWindow::runEnded, &messages, guarded([this](const Message& message) {
            (void)recorder.record(message);
            messages.setMessage(message, &form);
            messages.show();
        }));
        messages.setSoundPlayer([](const QString&) {});
        auto source = std::make_unique<ScriptedRandom>(std::move(draws));
        random = source.get();
        form.setRandomSource(std::move(source));
        form.open(exercise);
        form.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&form); }

    // A key press as the window system delivers it; Enter as the Return key.
    void type(QChar ch)
    {
        if (ch == QChar(u'\r'))
            return press(Qt::Key_Return);
        Qt::KeyboardModifiers modifiers;
        if (ch.isUpper())
            modifiers |= Qt::ShiftModifier;
        if (ch.unicode() > 0x7f)
            modifiers |= Qt::GroupSwitchModifier; // right Alt
        QTest::sendKeyEvent(QTest::Click, &form, static_cast<Qt::Key>(ch.toUpper().unicode()), QString(ch),
                            modifiers);
    }
    void type(const QString& text)
    {
        for (QChar ch : text)
            type(ch);
    }
    void press(Qt::Key key) { QTest::keyClick(&form, key); }

    void click(const QRect& hotSpot) { QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, hotSpot.center()); }
    void pointAt(const QPoint& point) { QTest::mouseMove(form.windowHandle(), point); }
    void start() { click(ExerciseLayout::kStartStop.rect); }

    // The run clock ticking, second by second, without waiting for it.
    void tick(int seconds)
    {
        runClock()->stop();
        for (int i = 0; i < seconds; ++i)
            form.clockTicked();
    }

    // The message window's OK: it hides and gives the screen back.
    void acknowledge()
    {
        QVERIFY(!form.isEnabled());
        messages.okClicked();
        QVERIFY(form.isEnabled());
    }

    // Names of the outline controls shown now (ShapeN, and Image9 for the
    // two-row Enter picture), sorted.
    QStringList visibleOutlines() const
    {
        QStringList names;
        for (const KeyboardGeometry::Outline& o : KeyboardGeometry::kOutlines)
            if (!form.outline(o.shape)->isHidden() && form.outline(o.shape)->isLit())
                names << form.outline(o.shape)->objectName();
        if (!at<Picture>(ExerciseLayout::kEnterOutline)->isHidden())
            names << QStringLiteral("Image9");
        names.sort();
        return names;
    }

    const ExerciseState& state() { return form.state(); }

    // The screen's controls, by their designer names.
    template <typename Control>
    Control* at(const Place& place) const
    {
        return controlOf<Control>(form, place);
    }
    TextLabel* target() const { return at<TextLabel>(ExerciseLayout::kTarget); }
    std::array<TextLabel*, 6> textLines() const { return textLinesOf(form); }
    QTimer* runClock() const { return controlOf<QTimer>(form, QStringLiteral("Timer1")); }
    KeyMissMarks* missMarks() const { return controlOf<KeyMissMarks>(form, QStringLiteral("MissMarks")); }

    TestFolder folder;
    Learner learner; // one for the screen, the recorder and the message window, as in the course
    RunRecorder recorder;
    MessageWindow messages;
    ExerciseWindow form;
    ScriptedRandom* random = nullptr;
};
