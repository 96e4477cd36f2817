#include "windows/InfoWindow.h"

#include <QKeyEvent>
#include <QScreen>
#include <array>

#include "windows/ClassicLook.h"
#include "windows/MainWindowLayout.h"
#include "windows/ScreenScale.h"
#include "windows/TextResource.h"
#include "windows/WindowFrame.h"

namespace rollavox {
namespace {

// Which of the window's sizes a text box edge follows: the client area's or the outer one's,
// under which the box's far edge then lies hidden.
enum class Extent { Inner, Outer };

struct PageLook {
    const char* caption;
    Qt::WindowType kind;  // a tool window or a dialog, both with a fixed border
    const char* text;
    int leftTwips;
    int topTwips;
    Extent width;
    Extent height;
    Face face;
    double points;
    FontStyle style;
    bool scaled = false;
    bool editable = false;
    bool centred = false;
    bool scrollBar = false;
};

// By InfoPage.
constexpr std::array<PageLook, 4> kPages = {{
    {.caption = "ROLLAVOX HELP",
     .kind = Qt::Tool,
     .text = ":/texts/Help.txt",
     .leftTwips = -15,
     .topTwips = -15,
     .width = Extent::Outer,
     .height = Extent::Inner,
     .face = Face::Serif,
     .points = 14.25,
     .style = {.italic = true},
     .scaled = true},
    {.caption = "Form1",
     .kind = Qt::Dialog,
     .text = ":/texts/Trouble.txt",
     .leftTwips = 75,
     .topTwips = 135,
     .width = Extent::Inner,
     .height = Extent::Inner,
     .face = Face::Sans,
     .points = 12,
     .style = {.bold = true},
     .centred = true,
     .scrollBar = true},
    {.caption = "GET MORE SONGS FOR YOUR ROLLAVOX",
     .kind = Qt::Tool,
     .text = ":/texts/MoreSongs.txt",
     .leftTwips = 0,
     .topTwips = 0,
     .width = Extent::Outer,
     .height = Extent::Inner,
     .face = Face::Serif,
     .points = 9.75,
     .style = {.italic = true},
     .scaled = true,
     .editable = true},
    // The caption sits near the middle of the title bar behind its run of spaces.
    {.caption = "                                   ORDER FORM",
     .kind = Qt::Tool,
     .text = ":/texts/OrderForm.txt",
     .leftTwips = -15,
     .topTwips = 0,
     .width = Extent::Outer,
     .height = Extent::Outer,
     .face = Face::Mono,
     .points = 9,
     .style = {},
     .scaled = true},
}};

const PageLook& LookOf(InfoPage page) {
    return kPages[static_cast<std::size_t>(page)];
}

int Pick(Extent extent, int inner, int outer) {
    return extent == Extent::Inner ? inner : outer;
}

}  // namespace

QString StoredInfoText(InfoPage page) {
    return ReadTextResource(QString::fromLatin1(LookOf(page).text));
}

InfoWindow::InfoWindow(InfoPage page, const QString& text, QWidget* parent)
    : QWidget(parent, LookOf(page).kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      page_(page),
      text_(new QPlainTextEdit(this)) {
    const PageLook& look = LookOf(page);
    setWindowTitle(QString::fromLatin1(look.caption));
    FillBackground(*this, kButtonFace);

    text_->setPlainText(text);
    text_->setReadOnly(!look.editable);
    text_->setVerticalScrollBarPolicy(look.scrollBar ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (look.centred) {
        QTextOption centred = text_->document()->defaultTextOption();
        centred.setAlignment(Qt::AlignHCenter);
        text_->document()->setDefaultTextOption(centred);
    }
    UseClassicTextColors(*text_);
    text_->move(TwipsToWholePixels(look.leftTwips), TwipsToWholePixels(look.topTwips));
    // Maximised, the window manager fits the frame, title bar and close box included, into
    // the part of the screen that panels leave free.
    setWindowState(Qt::WindowMaximized);
}

// Laid out when first shown, for the screen it opens on.
void InfoWindow::showEvent(QShowEvent* event) {
    if (!loaded_) {
        loaded_ = true;
        const PageLook& look = LookOf(page_);
        const QScreen* screen = this->screen();
        const double factor =
            look.scaled ? ScreenScaleFactor(screen->size().width(), screen->size().height()) : 1.0;
        SetPixelFont(*text_, look.face, FontPixels(look.points, factor), look.style);
        // Without a window manager nothing maximises it: it covers the free area itself.
        setGeometry(screen->availableGeometry());
        PlaceTextBox();
    }
    QWidget::showEvent(event);
}

void InfoWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InfoWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceTextBox();
}

void InfoWindow::PlaceTextBox() {
    const PageLook& look = LookOf(page_);
    const QSize outer = OuterSize(*this);
    text_->resize(Pick(look.width, width(), outer.width()),
                  Pick(look.height, height(), outer.height()));
}

}  // namespace rollavox
