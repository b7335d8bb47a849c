#pragma once
// The game "Wyłącz palnik": type the code before the boiler overheats.

#include <QWidget>

class TForm7 : public QWidget {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);
    void Gra();
};
