/*
 * Shows the help pages in one window with a browser and navigation buttons. openContents reads and
 * parses the help file on each call, hands the pages to the browser by name and makes the first
 * one its source. The browser then asks loadResource for a page, which answers from that table,
 * and spaceBlocks adjusts the margins when the source has changed. The back and forward buttons
 * follow the browser's own history signals.
 */
#include "common/helpwindow.h"

#include "common/helpfile.h"
#include "common/programfolder.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QVBoxLayout>

namespace {
constexpr QSize kWindowSize{680, 560};
}

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("HelpBrowser"));
    setOpenExternalLinks(false);
    QFont text(QStringLiteral("Liberation Sans"));
    text.setPixelSize(15);
    document()->setDefaultFont(text);
    document()->setDocumentMargin(14);
    // Loading a page rebuilds the document's blocks without the margins set earlier, so they are
    // applied again after each change of source.
    connect(this, &QTextBrowser::sourceChanged, this, &HelpBrowser::spaceBlocks);
}

void HelpBrowser::spaceBlocks()
{
    constexpr int kParagraphGap = 8;
    constexpr int kHeadingGap = 12;
    QTextCursor cursor(document());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        // Table cells hold text blocks too; these are passed over and get their space from the
        // cell padding below.
        if (cursor.currentTable())
            continue;
        QTextBlockFormat format = block.blockFormat();
        if (format.headingLevel() > 0) {
            // A heading that opens the page has only the document margin above it.
            format.setTopMargin(block == document()->begin() ? 0 : kHeadingGap);
            format.setBottomMargin(kParagraphGap);
        } else if (block.textList() && block.next().textList() == block.textList()) {
            // An item followed by another of the same list stays close to it; the last item falls
            // to the branch below and gets the full paragraph gap.
            format.setBottomMargin(2);
        } else {
            format.setBottomMargin(kParagraphGap);
        }
        cursor.setBlockFormat(format);
    }
    for (QTextFrame* frame : document()->rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setCellPadding(4);
            format.setCellSpacing(0);
            format.setBorder(1);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderBrush(QColor(200, 200, 200));
            format.setTopMargin(4);
            format.setBottomMargin(kParagraphGap);
            // format is a copy, so the changes reach the table only here.
            table->setFormat(format);
        }
    }
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // fileName drops any folder part, so help/spis.md finds the page spis.md. A name that is not
    // in the table goes to the base class.
    const auto page = pages_.constFind(name.fileName());
    if (page != pages_.constEnd())
        return *page;
    return QTextBrowser::loadResource(type, name);
}

HelpWindow* HelpWindow::instance()
{
    // Made on first use, so the QApplication must already exist. The Close button only hides the
    // window, and later calls get the same one.
    static HelpWindow* window = new HelpWindow;
    return window;
}

HelpWindow::HelpWindow()
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Pomoc - Orbika kurs MASZYNOPISANIA"));
    // Without this, an open help window would keep the program running after its other windows
    // were closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(kWindowSize);

    browser_ = new HelpBrowser(this);
    contentsButton_ = new QPushButton(QStringLiteral("Spis treści"), this);
    backButton_ = new QPushButton(QStringLiteral("Wstecz"), this);
    forwardButton_ = new QPushButton(QStringLiteral("Dalej"), this);
    auto* closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    // There is no history yet; the browser's signals connected below switch these two buttons from
    // here on.
    backButton_->setEnabled(false);
    forwardButton_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contentsButton_);
    buttons->addWidget(backButton_);
    buttons->addWidget(forwardButton_);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    connect(contentsButton_, &QPushButton::clicked, browser_, &QTextBrowser::home);
    connect(backButton_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forwardButton_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, backButton_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forwardButton_, &QPushButton::setEnabled);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);
}

bool HelpWindow::openContents()
{
    QFile file(ProgramFolder::file(QString::fromLatin1(HelpFile::kFileName)));
    // Both early returns come before the browser is touched, so a failed reading leaves the pages
    // it already has.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::vector<HelpFile::Page> pages = HelpFile::parse(file.readAll());
    if (pages.empty())
        return false;
    QHash<QString, QString> byName;
    // insert replaces the value of an existing key, so of two pages with the same name the later
    // one is shown.
    for (const HelpFile::Page& page : pages)
        byName.insert(page.name, page.markdown);
    contentsPage_ = pages.front().name;
    // Has to come before setSource, which asks loadResource for the page at once.
    browser_->setPages(std::move(byName));
    // The contents page becomes the only page of the history, and its home.
    browser_->setSource(QUrl(contentsPage_), QTextDocument::MarkdownResource);
    browser_->clearHistory();
    // Centred only when it was hidden, so a visible window stays where the user moved it.
    if (isHidden() && screen())
        move(screen()->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    return true;
}
