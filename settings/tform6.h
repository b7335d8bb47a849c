#pragma once
// The configuration dialog "Konfiguracja": sounds, keyboard, lock keys, colours and users.

#include <QWidget>

class TForm6 : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
    void Start_Z();
};
