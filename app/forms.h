#pragma once
// The eight windows of the course, created once by the program entry in this
// order and kept until the end. Windows reach each other through here.

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;

struct Forms {
    TForm1* Form1 = nullptr; // intro, the application's main window
    TForm2* Form2 = nullptr; // main menu
    TForm3* Form3 = nullptr; // presentations and results table
    TForm4* Form4 = nullptr; // exercise screen
    TForm5* Form5 = nullptr; // "O programie..."
    TForm6* Form6 = nullptr; // "Konfiguracja"
    TForm7* Form7 = nullptr; // game
    TForm8* Form8 = nullptr; // message and login window
};

Forms& forms();

// Creates the eight windows in the order of Forms, the intro first, so that
// it becomes the application's main window.
void createForms();
// Deletes them in the reverse order (tests; the program keeps them to the end).
void destroyForms();
