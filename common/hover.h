#pragma once
// Hover highlights driven by one table per window: pointing at a control shows
// its highlight pictures and hides others. A highlight changes only when its
// visibility differs.

#include <QObject>
#include <QString>
#include <initializer_list>
#include <vector>

class QWidget;

// The table names the controls themselves, not their names: a rule cannot
// point at a control the window does not have.
struct HoverRule {
    QWidget* over;                        // control under the pointer, or the window itself (its background)
    std::initializer_list<QWidget*> shows; // highlights shown
    std::initializer_list<QWidget*> hides; // highlights hidden
};

class HoverTable : public QObject {
public:
    // Built once the window's controls exist: a rule holding a control not
    // made yet (a null pointer) ends the program at once, naming the window
    // and the rule, in every build.
    HoverTable(QWidget* window, std::initializer_list<HoverRule> rules);

    // Applies the rule of a control (by its objectName) as if the pointer had moved over it.
    void apply(const QString& over) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Rule {
        QWidget* over;
        std::vector<QWidget*> shows;
        std::vector<QWidget*> hides;
    };
    static void applyRule(const Rule& rule);

    std::vector<Rule> rules_;
};
