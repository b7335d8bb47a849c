#pragma once
// The presentation window: keyboard and workstation pages with films, and the results table.

#include <QWidget>

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    void Zacznij_m1();
    void Zacznij_m2();
    void Zacznij_m3();
};
