/*
 * Builds the start screen's labels and picture in the constructor, but waits for the first show
 * event to size them, because only then is the screen taken as known. That event also starts a
 * ticker, and each tick takes one step of the cursor trail and has the intro effects show a cursor
 * there. The last step, START or a close stops the ticker. Clicks leave the window as signals,
 * except EXIT, which closes it.
 */
#include "windows/OpeningWindow.h"

#include <QCloseEvent>
#include <QScreen>

#include "windows/ClassicLook.h"
#include "windows/ClickLabel.h"
#include "windows/DrawnPicture.h"
#include "windows/IntroFx.h"
#include "windows/OpeningLayout.h"
#include "windows/PianoPicture.h"
#include "windows/QtPointer.h"
#include "windows/ScreenScale.h"
#include "windows/WidgetPlace.h"
#include "windows/WindowFrame.h"

namespace rollavox {
namespace {

constexpr QRgb kHeaderPurple = qRgb(192, 0, 192);
constexpr QRgb kStartGreen = qRgb(0, 255, 0);
constexpr QRgb kHelpYellow = qRgb(255, 255, 0);
constexpr QRgb kExitRed = qRgb(255, 0, 0);
constexpr QRgb kOrderBlue = qRgb(0, 0, 255);
constexpr FontStyle kChoiceStyle{.bold = true, .underline = true};

}  // namespace

OpeningWindow::OpeningWindow(OpeningWindowParts parts, QWidget* parent)
    : QWidget(parent, FullScreenWindowFlags()),
      fx_(parts.fx),
      motion_(parts.clock, parts.motionTimer) {
    setWindowTitle(QStringLiteral("Rollavox"));
    // Full screen, not maximised under a panel, however the window is shown.
    setWindowState(Qt::WindowFullScreen);
    FillBackground(*this, kButtonFace);

    // The picture lies below the labels, and the cursors come above both.
    photo_ = new DrawnPicture(DrawPiano, this);
    // An explicitly hidden child stays hidden when its parent is shown, so the picture cannot
    // appear before LayOut has given it a place.
    photo_->hide();
    header_ = new QLabel(this);
    header_->setTextFormat(Qt::PlainText);
    header_->setText(QStringLiteral("Rollavox"));
    SetTextColor(*header_, kHeaderPurple);
    start_ = MakeColouredLabel(QStringLiteral("START"), kStartGreen, this);
    help_ = MakeColouredLabel(QStringLiteral("HELP"), kHelpYellow, this);
    exit_ = MakeColouredLabel(QStringLiteral("EXIT"), kExitRed, this);
    moreSongs_ = MakeColouredLabel(QStringLiteral("MORE SONGS"), kOrderBlue, this);
    orderForm_ = MakeColouredLabel(QStringLiteral("ORDER FORM"), kOrderBlue, this);
    // Their stored sizes are too narrow for one line.
    moreSongs_->setWordWrap(true);
    orderForm_->setWordWrap(true);

    connect(start_, &ClickLabel::clicked, this, &OpeningWindow::StartClicked);
    connect(help_, &ClickLabel::clicked, this, &OpeningWindow::helpClicked);
    connect(moreSongs_, &ClickLabel::clicked, this, &OpeningWindow::moreSongsClicked);
    connect(orderForm_, &ClickLabel::clicked, this, &OpeningWindow::orderFormClicked);
    // EXIT goes through close(), so it runs the same closeEvent as a close that comes from the
    // desktop.
    connect(exit_, &ClickLabel::clicked, this, &QWidget::close);
}

// The window loads when first shown: it lays itself out for the screen and the trail begins.
void OpeningWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A later showing, such as one after START has hidden the window, keeps the layout and does
    // not begin the trail again.
    if (loaded_) {
        return;
    }
    loaded_ = true;
    const QScreen* screen = this->screen();
    setGeometry(screen->geometry());
    // Must come before the trail is made and the ticker started: it sets factor_, which the trail
    // takes, and trailOrigin_, which each tick adds to its step.
    LayOut(screen->size());
    SetPointer(PointerShape::Hourglass);
    trail_.emplace(factor_);
    motion_.Start(kMotionInterval, [this] { MotionTick(); });
}

void OpeningWindow::LayOut(QSize screenSize) {
    factor_ = ScreenScaleFactor(screenSize.width(), screenSize.height());
    const OpeningGeometry g = LayOutOpening(screenSize.width(), screenSize.height(), factor_);
    // On a 1920 x 1080 screen the content area is 1440 wide and centred, so the trail counts from
    // (240, 0) and not from the window's corner.
    trailOrigin_ = NearestPixel({g.content.left, g.content.top});

    SetPlace(*photo_, g.photo);
    photo_->show();
    SetPixelFont(*header_, Face::Serif, g.headerFontPixels, {.bold = true, .italic = true});
    // The font has to be set first, since the label takes its size from the text in that font.
    header_->adjustSize();
    header_->move(NearestPixel(g.header));
    const std::pair<ClickLabel*, Point> choices[] = {
        {start_, g.start}, {help_, g.help}, {exit_, g.exit}};
    for (const auto& [label, place] : choices) {
        SetPixelFont(*label, Face::Serif, g.choiceFontPixels, kChoiceStyle);
        label->adjustSize();
        label->move(NearestPixel(place));
    }
    const std::pair<ClickLabel*, Rect> boxes[] = {{moreSongs_, g.moreSongs},
                                                  {orderForm_, g.orderForm}};
    for (const auto& [label, place] : boxes) {
        SetPixelFont(*label, Face::Serif, g.orderFontPixels, kChoiceStyle);
        SetPlace(*label, place);
    }
}

void OpeningWindow::MotionTick() {
    const CursorTrail::Step step = trail_->Tick();
    // A tick without a cursor file shows no cursor, but still counts.
    if (const std::optional<QString> path = fx_.WriteIntroCursorFile()) {
        fx_.ShowIntroCursorAt(*path, *this, trailOrigin_.x() + step.x, trailOrigin_.y() + step.y);
    }
    // After the last step the ticker has nothing more to lay, and the hourglass gives way to the
    // ordinary pointer.
    if (step.last) {
        motion_.Stop();
        SetPointer(PointerShape::Default);
    }
}

void OpeningWindow::AlternatePointer() {
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function that picks the next shape.
    SetPointer(rollavox::AlternatePointer(pointer_));
}

// Every change of pointer goes through here, so pointer_ matches the applied shape and
// AlternatePointer can work out the next one from it.
void OpeningWindow::SetPointer(PointerShape pointer) {
    pointer_ = pointer;
    ApplyPointer(*this, pointer);
}

// The ticker is stopped and the window hidden before the signal, so whoever receives it finds both
// done. Hiding is not closing: closeEvent does not run here.
void OpeningWindow::StartClicked() {
    motion_.Stop();
    hide();
    emit startClicked();
}

// The ticker stops before the cursor and its window are destroyed, so no later tick can show a
// cursor again. Qt hides the window only after this handler returns, so receivers of `closed` run
// before that.
void OpeningWindow::closeEvent(QCloseEvent* event) {
    emit closing();
    motion_.Stop();
    fx_.DestroyIntroCursor();
    fx_.DestroyIntroWindow();
    event->accept();
    emit closed();
}

// The signal is an addition only; the event still goes to QWidget, which does its own work on
// activation.
bool OpeningWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        emit activated();
    }
    return QWidget::event(event);
}

}  // namespace rollavox
