/*
 * Builds the settings dialog from the tables in ConfigLayout, finds its controls again by object
 * name, and carries settings between the controls and a SettingsRecord. The constructor only
 * creates and connects widgets; open() loads the record, so it has to run before the controls mean
 * anything. Two records are kept: settings_ is the working one, which Apply rebuilds from the
 * controls, and settingsAtOpen_ is the state Cancel goes back to. DialogOptions supplies the lists
 * that tie check boxes and radio buttons to options, and both loading and applying walk those same
 * lists.
 */
#include "settings/configdialog.h"

#include "common/application.h"
#include "common/controls.h"
#include "common/windowsetup.h"
#include "settings/configlayout.h"
#include "settings/dialogoptions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>

namespace L = ConfigLayout;
using L::Kind;

namespace {

// The size of a standard dialog font: the five page titles fit side by side
// and "zapamiętaj ostatniego użytkownika" fits its narrow frame.
constexpr int kDialogFontPixels = 11;
constexpr int kUserFontPixels = 16;

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QFont arial(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A frame with its caption on the frame line, so that the places of the
// controls inside, counted from the frame's top, leave room below the caption.
class Frame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    // The frame line runs at half the caption's height, so the caption is centred on it: with a
    // font 14 pixels high the line is at y = 7. The order matters: the caption's background is
    // filled after the frame is drawn, to cut a gap in the line, and before the text, which it
    // would otherwise cover.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QFontMetrics metrics = fontMetrics();
        const qreal line = metrics.height() / 2.0;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, line, -0.5, -0.5), 3, 3);
        const QRect caption(kCaptionIndent, 0, metrics.horizontalAdvance(title()) + 2, metrics.height());
        p.fillRect(caption, palette().window());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(caption, Qt::AlignCenter, title());
    }

private:
    static constexpr int kCaptionIndent = 8;
};

// Options react to a click anywhere on them, caption included, not only on
// the indicator and the text.
class OptionCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class OptionRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace

ConfigDialog::ConfigDialog(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Konfiguracja"));
    QWidget* content = setUpFramedWindow(*this, {L::kWidth, L::kHeight});
    setFont(arial(kDialogFontPixels));
    // Has to precede connectControls(), which looks the widgets up by the names given here.
    createControls(content);
    connectControls();
}

void ConfigDialog::createControls(QWidget* content)
{
    tabs_ = new QTabWidget(content);
    tabs_->setObjectName(text(L::kTabs.name));
    tabs_->setGeometry(L::kTabs.rect);
    tabs_->setUsesScrollButtons(false);

    // Object name to widget, for pages and controls alike. It grows as the loop below runs, so a
    // control placed inside a frame must stand after that frame in kControls.
    QHash<QString, QWidget*> parents;
    for (const L::Page& page : L::kPages) {
        auto* sheet = new QWidget;
        sheet->setObjectName(text(page.name));
        tabs_->addTab(sheet, text(page.title));
        parents.insert(sheet->objectName(), sheet);
    }

    for (const L::Control& c : L::kControls) {
        QWidget* parent = parents.value(text(c.parent));
        Q_ASSERT_X(parent, "ConfigDialog", c.name);
        const QString name = text(c.name);
        QWidget* widget = nullptr;
        // Each kind used in the table needs a case: widget stays null without one and is
        // dereferenced right after the switch.
        switch (c.kind) {
        case Kind::Frame:
            widget = new Frame(text(c.text), parent);
            break;
        case Kind::Text: {
            auto* label = new QLabel(text(c.text), parent);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case Kind::CheckBox:
            widget = new OptionCheckBox(text(c.text), parent);
            break;
        case Kind::RadioButton:
            widget = new OptionRadioButton(text(c.text), parent);
            break;
        case Kind::Picture: {
            auto* picture = new Picture(parent, name, c.rect);
            // For a picture the table's text is the name of its design, not a caption.
            picture->setDesign(text(c.text));
            widget = picture;
            break;
        }
        case Kind::SwatchSpot:
            widget = new HotSpot(parent, name, c.rect);
            break;
        case Kind::Grid:
            widget = new QTableWidget(parent);
            break;
        case Kind::Edit:
            widget = new QLineEdit(parent);
            widget->setFont(arial(kUserFontPixels));
            break;
        case Kind::Button:
            widget = new QPushButton(text(c.text), parent);
            break;
        case Kind::UserName:
            widget = new QLabel(parent);
            widget->setFont(arial(kUserFontPixels, true));
            break;
        }
        // The name is what control() searches for, so it must be unique in the dialog, and the
        // look-ups further down work only once this loop is done.
        widget->setObjectName(name);
        widget->setGeometry(c.rect);
        parents.insert(name, widget);
    }

    ok_ = new QPushButton(QStringLiteral("OK"), content);
    cancel_ = new QPushButton(QStringLiteral("Anuluj"), content);
    apply_ = new QPushButton(QStringLiteral("Zastosuj"), content);
    for (auto [button, place] : {std::pair{ok_, L::kOk}, std::pair{cancel_, L::kCancel}, std::pair{apply_, L::kApply}}) {
        button->setObjectName(text(place.name));
        button->setGeometry(place.rect);
    }

    rememberLastUser_ = control<QCheckBox>("CheckBox9");
    loginAtStart_ = control<QCheckBox>("CheckBox10");
    users_ = control<QTableWidget>("StringGrid1");
    userName_ = control<QLineEdit>("Edit1");
    login_ = control<QPushButton>("Button4");
    addUser_ = control<QPushButton>("Button5");
    deleteUser_ = control<QPushButton>("Button6");
    currentUser_ = control<QLabel>("Label20");
    prepareUserPage();
}

// Searches the whole widget tree below the dialog, by name and type. The option classes above are
// found as their Qt base classes. A missing name or a wrong type gives null, which the assertion
// reports in builds that have assertions on.
template <typename Control>
Control* ConfigDialog::control(const char* name) const
{
    auto* widget = findChild<Control*>(text(name));
    Q_ASSERT_X(widget, "ConfigDialog", name);
    return widget;
}

void ConfigDialog::connectControls()
{
    connect(apply_, &QPushButton::clicked, this, guarded(this, &ConfigDialog::applyClicked));
    connect(cancel_, &QPushButton::clicked, this, guarded(this, &ConfigDialog::cancelClicked));
    connect(ok_, &QPushButton::clicked, this, guarded(this, &ConfigDialog::okClicked));

    // The boxes are connected through clicked, which setChecked() does not emit, so filling the
    // controls in loadControls() leaves Apply disabled.
    for (const DialogOptions::FlagBox& box : DialogOptions::kFlagBoxes) {
        auto* checkBox = control<QCheckBox>(box.checkBox);
        if (checkBox == loginAtStart_)
            connect(checkBox, &QCheckBox::clicked, this, &ConfigDialog::loginAtStartClicked);
        else
            connect(checkBox, &QCheckBox::clicked, this, &ConfigDialog::optionClicked);
    }
    for (const DialogOptions::Choice& choice : DialogOptions::kChoices)
        connect(control<QRadioButton>(choice.radioButton), &QRadioButton::clicked, this, &ConfigDialog::optionClicked);

    // Every layout picture selects its layout, as the first one does.
    const char* layoutPictures[] = {"Image1", "Image2", "Image3", "Image4"};
    // Paired by index with the pictures, so the order of both lists counts: the fourth picture,
    // Image4, selects RadioButton15.
    const char* layoutButtons[] = {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton15"};
    for (std::size_t i = 0; i < std::size(layoutPictures); ++i) {
        QRadioButton* button = control<QRadioButton>(layoutButtons[i]);
        auto* picture = control<Picture>(layoutPictures[i]);
        picture->setCursor(Qt::PointingHandCursor);
        connect(picture, &Picture::clicked, this, [this, button] { selectOption(button); });
    }
    for (const L::Control& c : L::kControls) {
        if (c.kind != Kind::SwatchSpot)
            continue;
        // A swatch spot shows no text; its table text is the name of the radio button it selects.
        QRadioButton* button = control<QRadioButton>(c.text);
        connect(control<HotSpot>(c.name), &HotSpot::clicked, this, [this, button] { selectOption(button); });
    }
}

void ConfigDialog::selectOption(QRadioButton* button)
{
    // Checking from code emits no clicked signal, hence the explicit call that follows.
    button->setChecked(true);
    optionClicked();
}

void ConfigDialog::optionClicked()
{
    apply_->setEnabled(true);
}

void ConfigDialog::loginAtStartClicked()
{
    optionClicked();
    // Only the enabled state changes; the box keeps its tick, and applyClicked() reads that tick
    // even while the box is disabled.
    rememberLastUser_->setEnabled(DialogOptions::rememberLastUserEnabled(loginAtStart_->isChecked()));
}

void ConfigDialog::open()
{
    userName_->clear();
    takeRecord(SettingsFile::loadOrCreate(settings_));
    // Copied after takeRecord(), so the state Cancel restores already bears the learner's name.
    settingsAtOpen_ = settings_;
    loadControls();
    openUserPage();
    tabs_->setCurrentIndex(0);
    apply_->setEnabled(false);
}

// The learner's name wins over the one in the record, so a record naming another user is shown and
// applied under this copy's learner.
void ConfigDialog::takeRecord(const SettingsRecord& record)
{
    settings_ = record;
    // Set only when it differs: the bytes after the name stay as the file had them.
    const QString learnerName = learner().name();
    if (settings_.currentUser() != learnerName)
        settings_.setCurrentUser(learnerName);
}

void ConfigDialog::loadControls()
{
    const DialogOptions::Options options = DialogOptions::load(settings_);
    for (std::size_t i = 0; i < DialogOptions::kFlagBoxes.size(); ++i)
        control<QCheckBox>(DialogOptions::kFlagBoxes[i].checkBox)->setChecked(options.ticked[i]);
    // Only the matching button is checked; Qt unchecks its siblings in the same parent. A value
    // that no button stands for leaves the group as it was.
    for (const DialogOptions::Choice& choice : DialogOptions::kChoices)
        if (options[choice.group] == choice.value)
            control<QRadioButton>(choice.radioButton)->setChecked(true);
    // Read after the boxes are set, since setting them does not run loginAtStartClicked().
    rememberLastUser_->setEnabled(DialogOptions::rememberLastUserEnabled(loginAtStart_->isChecked()));
    currentUser_->setText(settings_.currentUser());
}

void ConfigDialog::applyClicked()
{
    // A group with no button checked keeps the value a new Options starts with.
    DialogOptions::Options options;
    for (std::size_t i = 0; i < DialogOptions::kFlagBoxes.size(); ++i)
        options.ticked[i] = control<QCheckBox>(DialogOptions::kFlagBoxes[i].checkBox)->isChecked();
    for (const DialogOptions::Choice& choice : DialogOptions::kChoices)
        if (control<QRadioButton>(choice.radioButton)->isChecked())
            options[choice.group] = choice.value;
    // The options are stored over the working record, and what apply() returns becomes the new
    // one. settingsAtOpen_ stays untouched, so Cancel also undoes earlier uses of Apply. The
    // learner is updated before the signal, so that receivers find the new values there.
    settings_ = SettingsFile::apply(DialogOptions::store(settings_, options));
    learner().takeFrom(settings_);
    emit settingsChanged();
    apply_->setEnabled(false);
}

// settings_ keeps its applied values here; the next open() replaces them.
void ConfigDialog::cancelClicked()
{
    SettingsFile::restore(settingsAtOpen_);
    learner().takeFrom(settingsAtOpen_);
    emit settingsChanged();
    close();
}

void ConfigDialog::okClicked()
{
    emit settingsChanged();
    close();
}

void ConfigDialog::showEvent(QShowEvent* event)
{
    // Centres the window in the screen area left free by taskbars, at each show event. With a free
    // area of 1920 x 1040 at the origin, whose centre is (959, 519), a 400 x 300 window goes to
    // (759, 369).
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    QWidget::showEvent(event);
}
