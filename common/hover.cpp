/*
 * Shows and hides a window's highlights as the mouse moves over its controls. The constructor
 * checks and copies the rules and installs the table as event filter on each trigger; a mouse move
 * then applies the rules of the watched object, and apply does the same by object name.
 */
#include "common/hover.h"

#include "common/controls.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

HoverTable::HoverTable(QWidget* window, std::initializer_list<HoverRule> rules) : QObject(window)
{
    int index = 0;
    for (const HoverRule& rule : rules) {
        const auto isNull = [](const QWidget* w) { return w == nullptr; };
        if (!rule.over || std::any_of(rule.shows.begin(), rule.shows.end(), isNull)
            || std::any_of(rule.hides.begin(), rule.hides.end(), isNull))
            qFatal("%s: hover rule %d names a control that is not made yet", qPrintable(window->objectName()),
                   index + 1);
        // Copied into vectors, because the arrays behind the initializer lists do not outlive the
        // caller's expression.
        Rule r{rule.over, {rule.shows.begin(), rule.shows.end()}, {rule.hides.begin(), rule.hides.end()}};
        // Without tracking, a widget receives move events only while a button is held down.
        r.over->setMouseTracking(true);
        r.over->installEventFilter(this);
        rules_.push_back(std::move(r));
        ++index;
    }
}

void HoverTable::applyRule(const Rule& rule)
{
    for (QWidget* widget : rule.shows)
        setShown(widget, true);
    for (QWidget* widget : rule.hides)
        setShown(widget, false);
}

void HoverTable::apply(const QString& over) const
{
    for (const Rule& rule : rules_)
        if (rule.over->objectName() == over)
            applyRule(rule);
}

bool HoverTable::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove)
        for (const Rule& rule : rules_)
            if (rule.over == watched)
                applyRule(rule);
    // False lets the event go on to the control.
    return false;
}
