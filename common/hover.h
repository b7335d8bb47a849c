#pragma once
// Hover highlights driven by one table per window: pointing at a control shows
// its highlight pictures and hides others. A highlight changes only when its
// visibility differs.

#include <QObject>
#include <QStringList>
#include <vector>

class QWidget;

struct HoverRule {
    const char* over;                       // control under the pointer (objectName)
    std::initializer_list<const char*> shows; // highlights shown
    std::initializer_list<const char*> hides; // highlights hidden
};

class HoverTable : public QObject {
public:
    // `window` is the window whose controls the names refer to; a rule whose
    // `over` is the window's own objectName reacts to the window's background.
    HoverTable(QWidget* window, std::initializer_list<HoverRule> rules);

    // Applies the rule of a control as if the pointer had moved over it.
    void apply(const QString& over) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Rule {
        QWidget* over;
        std::vector<QWidget*> shows;
        std::vector<QWidget*> hides;
    };
    QWidget* find(const char* name) const;

    QWidget* window_;
    std::vector<Rule> rules_;
};
