/*
 * Two tables hold the dialog's contents: one names the tabs, the other lists what stands on them,
 * and each control points to its parent by name. Rectangles that repeat in rows come from small
 * functions that turn an index into a QRect, so a picture, its radio button and its hot spot take
 * their position from the same constants. A lookup by name then gives painters and tests the row
 * they need. Everything is constexpr, so there is no set-up order to respect.
 */
#pragma once
// Pixel layout of "Konfiguracja" (ConfigDialog): every page, frame, text, option,
// picture and swatch hot spot at its place within its parent, with its caption.
// The dialog builds its controls from this table, the generator paints the
// pictures at these sizes and the tests click at the centres read from here.

#include "common/place.h"

#include <QRect>
#include <array>
#include <string_view>

namespace ConfigLayout {

// The tabs end at x = 553 and the button row at y = 408 + 25 = 433, so both fit; moving either
// means checking these sums again.
constexpr int kWidth = 554;
constexpr int kHeight = 437;

// The tabs are 397 px high, while the lowest frames end at y = 361 within their page (232 + 129
// and 299 + 62). That leaves 36 px for the tab bar and borders.
constexpr Place kTabs{"PageControl1", {0, 4, 553, 397}}; // the five pages
constexpr Place kOk{"Button3", {216, 408, 101, 25}};      // "OK"
constexpr Place kCancel{"Button2", {328, 408, 101, 25}};  // "Anuluj"
constexpr Place kApply{"Button1", {440, 408, 101, 25}};   // "Zastosuj"

// `name` is the key that Control::parent refers to and `title` is what the tab shows, so a title
// can be reworded alone but a renamed page must be renamed in its controls too.
struct Page {
    const char* name;
    const char* title;
};

// The titles are narrow literals with Polish letters. QString's const char* constructor decodes
// UTF-8, so the source and the compiler's execution character set both have to be UTF-8.
inline constexpr std::array<Page, 5> kPages{{
    {"TabSheet1", "Dźwięki"},
    {"TabSheet2", "Widok i zabudowa klawiatury"},
    {"TabSheet3", "Klawisze sterujące"},
    {"TabSheet4", "Ćwiczenie - kolory"},
    {"TabSheet5", "Logowanie"},
}};

// The kind decides how Control::text is read: a caption for frames, boxes and buttons, the wording
// itself for Text, a relative picture path for Picture, and for SwatchSpot the name of the radio
// button in the same row.
enum class Kind {
    Frame,       // QGroupBox with a caption
    Text,        // word-wrapped explanatory text
    CheckBox,
    RadioButton,
    Picture,     // design picture; `text` names it
    SwatchSpot,  // transparent hot spot over a colour swatch
    Grid,        // the user list
    Edit,        // the user name field
    Button,
    UserName,    // the current user's name, bold
};

struct Control {
    Kind kind;
    const char* name;
    // Must match a name in kPages or an earlier Frame row exactly; the compiler does not compare
    // these strings. Frames stand on pages, and the user list and its heading stand directly on
    // one as well.
    const char* parent; // a page or a frame
    // Coordinates add up through the parents: Image5 at (16, 40) in GroupBox2, itself at (8, 8),
    // lies at (24, 48) on the page. The four numbers are left, top, width and height, not a right
    // and bottom edge.
    QRect rect;         // within the parent
    const char* text;
};

// The layout pictures of page 2 and the swatches of page 4 in their rows.
constexpr int kLayoutPictureLefts[4] = {16, 140, 264, 392};
// The lefts above are listed singly because their steps differ: 124, 124, then 128 px. The last
// picture ends at 392 + 110 = 502, inside its 529 px frame.
constexpr int kLayoutPictureTop = 54;
constexpr int kLayoutPictureWidth = 110;
constexpr int kLayoutPictureHeight = 142;
constexpr int kSwatchLeft = 250;
constexpr int kSwatchWidth = 161;
constexpr int kSwatchHeight = 25;
constexpr int kSwatchRowTop = 26;
// The step is the swatch height plus a 6 px gap. The fifth row starts at 26 + 4 * 31 = 150 and
// ends at 175, inside the 188 px frame of letter colours; a sixth would end at 206, outside it.
constexpr int kSwatchRowStep = 31;
constexpr int kColourButtonLeft = 110;

// `i` runs from 0 to 3. In a constant expression an index outside the array stops compilation; at
// run time nothing checks it.
constexpr QRect layoutPicture(int i) { return {kLayoutPictureLefts[i], kLayoutPictureTop, kLayoutPictureWidth, kLayoutPictureHeight}; }
// Starting 8 px further right and being 102 px wide, the button ends at the same x as its picture.
// For i = 1 it is {148, 202, 102, 20}, from 140 + 8 and 54 + 142 + 6.
constexpr QRect layoutButton(int i) { return {kLayoutPictureLefts[i] + 8, kLayoutPictureTop + kLayoutPictureHeight + 6, 102, 20}; }
constexpr QRect swatch(int row) { return {kSwatchLeft, kSwatchRowTop + kSwatchRowStep * row, kSwatchWidth, kSwatchHeight}; }
// The extra 2 px centre the 21 px button on the 25 px swatch. For row 2 the swatch is {250, 88,
// 161, 25} and the button {110, 90, 130, 21}, ending 10 px before the swatch.
constexpr QRect colourButton(int row) { return {kColourButtonLeft, kSwatchRowTop + kSwatchRowStep * row + 2, 130, 21}; }

// A frame comes before the controls inside it, so one pass in table order meets the parent first.
// A swatch picture likewise precedes the hot spot with the same rectangle: Qt stacks later
// siblings on top, so building in this order leaves the spot above the picture. Names are unique
// here, and those of check boxes and radio buttons are also the keys in DialogOptions, so they
// must change together.
inline constexpr Control kControls[] = {
    // "Dźwięki"
    {Kind::Frame, "GroupBox2", "TabSheet1", {8, 8, 529, 170}, " Menu główne "},
    {Kind::Picture, "Image5", "GroupBox2", {16, 40, 120, 96}, "config/menu_sound.png"},
    {Kind::Text, "Label1", "GroupBox2", {152, 36, 361, 48},
     " Włączenie lub wyłączenie dźwięku, odtwarzanego w trakcie przesuwania kursora myszki nad przyciskami menu głównego."},
    {Kind::CheckBox, "CheckBox1", "GroupBox2", {152, 100, 361, 22}, "odtwarzanie dźwięku przy wskazywaniu opcji menu głównego"},
    {Kind::Frame, "GroupBox3", "TabSheet1", {8, 188, 529, 170}, " Ćwiczenia maszynopisania "},
    {Kind::Picture, "Image6", "GroupBox3", {16, 40, 120, 96}, "config/exercise_sound.png"},
    {Kind::Text, "Label2", "GroupBox3", {152, 36, 361, 48},
     " Włączenie lub wyłączenie dźwięków, odtwarzanych w trakcie wykonywania ćwiczeń maszynopisania."},
    {Kind::CheckBox, "CheckBox2", "GroupBox3", {152, 94, 361, 22}, "odgłos stukania klawiszy"},
    {Kind::CheckBox, "CheckBox3", "GroupBox3", {152, 120, 361, 22}, "sygnalizacja błędu"},

    // "Widok i zabudowa klawiatury"
    {Kind::Frame, "GroupBox1", "TabSheet2", {8, 4, 529, 240}, " Zabudowa klawiszy "},
    {Kind::Text, "Label3", "GroupBox1", {16, 20, 497, 32},
     " Wybierz układ zabudowy klawisza BACKSPACE i prawego klawisza SHIFT, który najbardziej przypomina ten jaki "
     "wykorzystano w Twojej klawiaturze."},
    {Kind::Picture, "Image1", "GroupBox1", layoutPicture(0), "config/layout1.png"},
    {Kind::Picture, "Image2", "GroupBox1", layoutPicture(1), "config/layout2.png"},
    {Kind::Picture, "Image3", "GroupBox1", layoutPicture(2), "config/layout3.png"},
    {Kind::Picture, "Image4", "GroupBox1", layoutPicture(3), "config/layout4.png"},
    {Kind::RadioButton, "RadioButton1", "GroupBox1", layoutButton(0), "układ NR 1"},
    {Kind::RadioButton, "RadioButton2", "GroupBox1", layoutButton(1), "układ NR 2"},
    {Kind::RadioButton, "RadioButton3", "GroupBox1", layoutButton(2), "układ NR 3"},
    {Kind::RadioButton, "RadioButton15", "GroupBox1", layoutButton(3), "układ NR 4"},
    {Kind::Frame, "RadioGroup3", "TabSheet2", {8, 252, 200, 106}, " Odcień klawiatury "},
    {Kind::RadioButton, "RadioButton4", "RadioGroup3", {16, 32, 170, 22}, "jasna "},
    {Kind::RadioButton, "RadioButton5", "RadioGroup3", {16, 64, 170, 22}, "ciemna (czarna)"},
    {Kind::Frame, "GroupBox9", "TabSheet2", {216, 252, 321, 106}, " Podgląd klawiatury "},
    {Kind::CheckBox, "CheckBox7", "GroupBox9", {16, 32, 297, 22}, "włącz podgląd klawiatury na ekranie"},
    {Kind::CheckBox, "CheckBox8", "GroupBox9", {16, 64, 297, 22}, "włącz widok dłoni nad klawiaturą"},

    // "Klawisze sterujące"
    {Kind::Frame, "GroupBox4", "TabSheet3", {8, 4, 529, 116}, " NUM LOCK "},
    {Kind::Picture, "Image7", "GroupBox4", {16, 22, 84, 84}, "config/numlock.png"},
    {Kind::Text, "Label13", "GroupBox4", {116, 22, 397, 48},
     "Opcja automatycznego wyłączania klawisza sterującego Num Lock (przełącznik klawiatury numerycznej) przed "
     "wyświetleniem planszy lekcyjnej."},
    {Kind::CheckBox, "CheckBox5", "GroupBox4", {116, 78, 397, 22}, "wyłączaj automatycznie NUM LOCK"},
    {Kind::Frame, "GroupBox5", "TabSheet3", {8, 124, 529, 116}, " CAPS LOCK "},
    {Kind::Picture, "Image8", "GroupBox5", {16, 22, 84, 84}, "config/capslock.png"},
    {Kind::Text, "Label14", "GroupBox5", {116, 22, 397, 48},
     "Opcja automatycznego wyłączania klawisza Caps Lock, przed wyświetleniem planszy lekcyjnej."},
    {Kind::CheckBox, "CheckBox4", "GroupBox5", {116, 78, 397, 22}, "wyłączaj automatycznie CAPS LOCK"},
    {Kind::Frame, "GroupBox6", "TabSheet3", {8, 244, 529, 116}, " SCROLL LOCK "},
    {Kind::Picture, "Image9", "GroupBox6", {16, 22, 84, 84}, "config/scrolllock.png"},
    {Kind::Text, "Label15", "GroupBox6", {116, 22, 397, 48},
     "Opcja automatycznego wyłączania klawisza sterującego Scroll Lock, przed wyświetleniem planszy lekcyjnej."},
    {Kind::CheckBox, "CheckBox6", "GroupBox6", {116, 78, 397, 22}, "wyłączaj automatycznie SCROLL LOCK"},

    // "Ćwiczenie - kolory"
    {Kind::Frame, "GroupBox7", "TabSheet4", {8, 4, 529, 188}, " Kolor wyświetlanych liter "},
    {Kind::RadioButton, "RadioButton6", "GroupBox7", colourButton(0), "czarny"},
    {Kind::RadioButton, "RadioButton7", "GroupBox7", colourButton(1), "brązowy"},
    {Kind::RadioButton, "RadioButton8", "GroupBox7", colourButton(2), "granatowy"},
    {Kind::RadioButton, "RadioButton9", "GroupBox7", colourButton(3), "zielony"},
    {Kind::RadioButton, "RadioButton10", "GroupBox7", colourButton(4), "żółty"},
    {Kind::Picture, "Image10", "GroupBox7", swatch(0), "config/letter1.png"},
    {Kind::Picture, "Image11", "GroupBox7", swatch(1), "config/letter2.png"},
    {Kind::Picture, "Image12", "GroupBox7", swatch(2), "config/letter3.png"},
    {Kind::Picture, "Image13", "GroupBox7", swatch(3), "config/letter4.png"},
    {Kind::Picture, "Image14", "GroupBox7", swatch(4), "config/letter5.png"},
    {Kind::SwatchSpot, "Label4", "GroupBox7", swatch(0), "RadioButton6"},
    {Kind::SwatchSpot, "Label5", "GroupBox7", swatch(1), "RadioButton7"},
    {Kind::SwatchSpot, "Label6", "GroupBox7", swatch(2), "RadioButton8"},
    {Kind::SwatchSpot, "Label7", "GroupBox7", swatch(3), "RadioButton9"},
    {Kind::SwatchSpot, "Label8", "GroupBox7", swatch(4), "RadioButton10"},
    {Kind::Frame, "GroupBox8", "TabSheet4", {8, 200, 529, 158}, " Kolor planszy "},
    {Kind::RadioButton, "RadioButton11", "GroupBox8", colourButton(0), "biały"},
    {Kind::RadioButton, "RadioButton12", "GroupBox8", colourButton(1), "błękitny"},
    {Kind::RadioButton, "RadioButton13", "GroupBox8", colourButton(2), "szary"},
    {Kind::RadioButton, "RadioButton14", "GroupBox8", colourButton(3), "szara siatka"},
    {Kind::Picture, "Image15", "GroupBox8", swatch(0), "config/board1.png"},
    {Kind::Picture, "Image16", "GroupBox8", swatch(1), "config/board2.png"},
    {Kind::Picture, "Image17", "GroupBox8", swatch(2), "config/board3.png"},
    {Kind::Picture, "Image18", "GroupBox8", swatch(3), "config/board4.png"},
    {Kind::SwatchSpot, "Label9", "GroupBox8", swatch(0), "RadioButton11"},
    {Kind::SwatchSpot, "Label10", "GroupBox8", swatch(1), "RadioButton12"},
    {Kind::SwatchSpot, "Label11", "GroupBox8", swatch(2), "RadioButton13"},
    {Kind::SwatchSpot, "Label12", "GroupBox8", swatch(3), "RadioButton14"},

    // "Logowanie"
    {Kind::Text, "Label19", "TabSheet5", {8, 8, 129, 17}, "Wykaz użytkowników :"},
    {Kind::Grid, "StringGrid1", "TabSheet5", {8, 30, 225, 128}, ""},
    {Kind::Frame, "GroupBox10", "TabSheet5", {248, 8, 289, 217}, " Logowanie / Dodawanie użytkownika "},
    {Kind::Text, "Label16", "GroupBox10", {16, 32, 249, 65},
     "Wybierz użytkownika z listy lub wpisz jego identyfikator aby się zalogować. Możesz też dodać nowego "
     "użytkownika wpisując jego nazwę i klikając na przycisku DODAJ."},
    {Kind::Text, "Label17", "GroupBox10", {16, 100, 80, 17}, "Użytkownik :"},
    {Kind::Edit, "Edit1", "GroupBox10", {96, 96, 169, 24}, ""},
    {Kind::Button, "Button4", "GroupBox10", {96, 128, 169, 33}, "Zaloguj"},
    {Kind::Button, "Button5", "GroupBox10", {96, 168, 169, 33}, "Dodaj"},
    {Kind::Frame, "GroupBox11", "TabSheet5", {248, 232, 289, 129}, " Usuwanie użytkownika "},
    {Kind::Text, "Label18", "GroupBox11", {16, 32, 257, 41},
     "Aby usunąć użytkownika, kliknij na wybranej pozycji tabeli, a następnie na przycisku USUŃ."},
    {Kind::Button, "Button6", "GroupBox11", {96, 80, 169, 33}, "Usuń"},
    {Kind::Frame, "GroupBox12", "TabSheet5", {8, 164, 225, 61}, " Bieżący użytkownik "},
    {Kind::UserName, "Label20", "GroupBox12", {32, 24, 177, 25}, ""},
    {Kind::Frame, "GroupBox14", "TabSheet5", {8, 232, 225, 62}, " Logowanie przy starcie programu "},
    {Kind::CheckBox, "CheckBox10", "GroupBox14", {16, 28, 201, 22}, "wyświetlaj okno logowania"},
    {Kind::Frame, "GroupBox13", "TabSheet5", {8, 299, 225, 62}, " Automatyczne logowanie "},
    {Kind::CheckBox, "CheckBox9", "GroupBox13", {16, 29, 201, 22}, "zapamiętaj ostatniego użytkownika"},
};

// The user list: a header row and a number column fixed, rows 20 px high.
constexpr int kGridNumberColumnWidth = 45;
constexpr int kGridNameColumnWidth = 189;
// Six rows take 120 of the grid's 128 px: the header and at most five users before scrolling.
constexpr int kGridRowHeight = 20;

// One control of the table by name (a compile-time lookup for the painters and tests).
constexpr const Control& control(std::string_view name)
{
    // Comparing with a string_view compares the characters, not the pointers. Only kControls is
    // searched, so pages, the tabs and the three bottom buttons are not found here. The returned
    // reference stays valid, as the table has static storage.
    for (const Control& c : kControls)
        if (name == c.name)
            return c;
    // Reaching a throw is not allowed in a constant expression, so a misspelt name there fails to
    // compile. In a run-time call it throws a const char*, which a handler for std::exception does
    // not catch.
    throw "no such control";
}

} // namespace ConfigLayout
