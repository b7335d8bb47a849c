#pragma once
// The About window "O programie...": one picture with the program's name and credits.

#include <QWidget>

class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

};
