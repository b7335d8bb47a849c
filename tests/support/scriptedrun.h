#pragma once
// A run of exercise 1 with every target scripted, for the tests of the marks a
// finished run leaves on the keyboard: 150 presses cycling through "fasd "
// (the first target "f" comes from the start button's table "fasd", the
// others from the drill's "fasdf "), where the first `misses` shows of a key
// are answered with "j".

#include <QMap>
#include <QString>
#include <vector>

struct ScriptedRun {
    QString targets;        // the key shown before each press
    std::vector<int> draws; // the script for ScriptedRandom
    QString typed;          // what is typed at each press
};

inline ScriptedRun exerciseOneRun(const QMap<QChar, int>& misses)
{
    ScriptedRun run;
    QMap<QChar, int> left = misses;
    for (int k = 0; k < 150; ++k) {
        const QChar target = QStringLiteral("fasd ").at(k % 5);
        run.targets += target;
        run.draws.push_back(int(QStringView(k == 0 ? u"fasd" : u"fasdf ").indexOf(target)));
        const bool miss = left.value(target) > 0;
        if (miss)
            --left[target];
        run.typed += miss ? QChar(u'j') : target;
    }
    return run;
}
