/*
 * Shows the exit offer and passes what the user does on to offer_, which decides what follows. The
 * constructor builds the labels and the text without placing them; the first show lays them out
 * for the screen and then starts the offer. From there clicks and attempts to close go to offer_,
 * while the Show methods change the caption, the pointer and the Exit label.
 */
#include "windows/AdWindow.h"

#include <QCloseEvent>
#include <QScreen>

#include "windows/AdLayout.h"
#include "windows/ClassicLook.h"
#include "windows/ClickLabel.h"
#include "windows/QtPointer.h"
#include "windows/ScreenScale.h"
#include "windows/TextResource.h"
#include "windows/WidgetPlace.h"
#include "windows/WindowFrame.h"

namespace rollavox {
namespace {

constexpr QRgb kCloserGreen = qRgb(0, 255, 0);
constexpr QRgb kOrderBlue = qRgb(0, 0, 255);
constexpr QRgb kOfferRed = qRgb(192, 0, 0);

// A word of the label's stored width, broken onto a second line where it is too long.
ClickLabel* MakeChoice(const QString& text, QRgb color, QWidget* parent) {
    ClickLabel* label = MakeColouredLabel(text, color, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// CustomizeWindowHint drops the default title bar buttons, so only the hints listed count and no
// minimize or maximize button is asked for. offer_ receives this window before the body below has
// made any label, so ShowCloser must not be called while offer_ is being constructed.
AdWindow::AdWindow(AdWindowParts parts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      offer_(ExitOfferParts{*this, parts.clock, parts.endAdTimer, std::move(parts.endProgram)}) {
    setWindowTitle(QString::fromLatin1(ExitOffer::kCaption.data(), ExitOffer::kCaption.size()));
    FillBackground(*this, kButtonFace);

    // The labels lie under the text box where they meet it.
    closer_ = MakeChoice(QStringLiteral("Exit"), kCloserGreen, this);
    // Stays hidden until ShowCloser, so at first there is no Exit to click.
    closer_->hide();
    order_ = MakeChoice(QStringLiteral("Order Form"), kOrderBlue, this);
    songs_ = MakeChoice(QStringLiteral("More Songs"), kOrderBlue, this);
    offerHeading_ = new QLabel(this);
    offerHeading_->setTextFormat(Qt::PlainText);
    offerHeading_->setText(QStringLiteral("Special Offer"));
    offerHeading_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetTextColor(*offerHeading_, kOfferRed);

    offerText_ = new QPlainTextEdit(this);
    offerText_->setPlainText(ReadTextResource(QStringLiteral(":/texts/Offer.txt")));
    offerText_->setReadOnly(true);
    // The default option is read, changed and set back, so that its other settings are kept.
    QTextOption centred = offerText_->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    offerText_->document()->setDefaultTextOption(centred);
    offerText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    UseClassicTextColors(*offerText_);

    // With this as the context object, Qt drops the connections when the window is destroyed.
    connect(closer_, &ClickLabel::clicked, this, [this] { offer_.CloserClicked(); });
    connect(order_, &ClickLabel::clicked, this, [this] { offer_.OrderClicked(); });
    connect(songs_, &ClickLabel::clicked, this, [this] { offer_.SongsClicked(); });
}

// The window loads when first shown: it takes its place for the screen and starts counting.
void AdWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A show event comes again whenever the window is shown after being hidden; without this check
    // the offer would be started a second time.
    if (loaded_) {
        return;
    }
    loaded_ = true;
    LayOut(screen()->size());
    offer_.Start();
}

void AdWindow::LayOut(QSize screenSize) {
    const double factor = ScreenScaleFactor(screenSize.width(), screenSize.height());
    const PixelRect frame = ToPixels(AdFrame(screenSize.width(), screenSize.height()));
    // The frame is set before anything is measured, because the layout below reads the outer and
    // client sizes that result from it.
    SetFrameGeometry(*this, QRect(frame.left, frame.top, frame.width, frame.height));
    // Fixes the size just reached, so the user can't resize the window and the places computed
    // once stay right.
    setFixedSize(size());

    const AdGeometry g = LayOutAd(OuterSize(*this).width(), width(), height(), factor);
    for (ClickLabel* label : {closer_, order_, songs_}) {
        SetSerifFont(*label, g.labelFontPixels, Underline::Yes);
    }
    SetPlace(*closer_, g.closer);
    SetPlace(*order_, g.order);
    SetPlace(*songs_, g.songs);
    SetPixelFont(*offerHeading_, Face::Serif, g.offerFontPixels, {.bold = true, .italic = true});
    SetPlace(*offerHeading_, g.offer);
    SetPixelFont(*offerText_, Face::Serif, g.offerTextFontPixels, {});
    SetPlace(*offerText_, g.offerText);
}

// The window stays; the offer decides what a try to close it does.
void AdWindow::closeEvent(QCloseEvent* event) {
    // An accepted close event would hide the window before the offer had its say.
    event->ignore();
    offer_.CloseRequested();
}

void AdWindow::ShowCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void AdWindow::ShowPointer(PointerShape pointer) {
    ApplyPointer(*this, pointer);
}

void AdWindow::ShowCloser() {
    // Nothing in this class hides the label again, so a repeated call changes nothing.
    closer_->show();
}

}  // namespace rollavox
