#include "common/hover.h"

#include "common/controls.h"

#include <QEvent>
#include <QWidget>

HoverTable::HoverTable(QWidget* window, std::initializer_list<HoverRule> rules) : QObject(window), window_(window)
{
    for (const HoverRule& rule : rules) {
        Rule r{find(rule.over), {}, {}};
        for (const char* name : rule.shows)
            r.shows.push_back(find(name));
        for (const char* name : rule.hides)
            r.hides.push_back(find(name));
        r.over->setMouseTracking(true);
        r.over->installEventFilter(this);
        rules_.push_back(std::move(r));
    }
}

QWidget* HoverTable::find(const char* name) const
{
    const QString key = QString::fromLatin1(name);
    if (window_->objectName() == key)
        return window_;
    QWidget* widget = window_->findChild<QWidget*>(key);
    Q_ASSERT_X(widget, "HoverTable", name);
    return widget;
}

void HoverTable::apply(const QString& over) const
{
    for (const Rule& rule : rules_) {
        if (rule.over->objectName() != over)
            continue;
        for (QWidget* widget : rule.shows)
            setShown(widget, true);
        for (QWidget* widget : rule.hides)
            setShown(widget, false);
    }
}

bool HoverTable::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        for (const Rule& rule : rules_) {
            if (rule.over != watched)
                continue;
            for (QWidget* widget : rule.shows)
                setShown(widget, true);
            for (QWidget* widget : rule.hides)
                setShown(widget, false);
        }
    }
    return false;
}
