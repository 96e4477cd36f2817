/*
 * Creates the main window's widgets, places them on the first showing and passes what the user
 * does on as signals. The labels, their texts, their signals and their places are matched by one
 * index, the label's id. Enabled states come from outside through ShowEnabledLabels, and the
 * constructor sets the idle ones so that the window is consistent before any such call. The child
 * widgets belong to the window, which deletes them.
 */
#include "windows/PianoWindow.h"

#include <QMouseEvent>
#include <QScreen>

#include "windows/BorderPictures.h"
#include "windows/ClassicLook.h"
#include "windows/DrawnPicture.h"
#include "windows/LyricsBox.h"
#include "windows/OnScreenKeyboard.h"
#include "windows/ScreenScale.h"
#include "windows/TransportLabel.h"
#include "windows/WidgetPlace.h"
#include "windows/WindowFrame.h"

namespace rollavox {
namespace {

// One transport label's text and the window signal that its click sets off. Qt signals are member
// functions, so a table can hold pointers to them and one loop can connect them all.
struct LabelSpec {
    const char* text;
    void (PianoWindow::*clicked)();
};

// By TransportLabelId, left to right.
const std::array<LabelSpec, kTransportLabelCount> kLabels = {{
    {"OPEN", &PianoWindow::openClicked},
    {"PAUSE", &PianoWindow::pauseClicked},
    {"PLAY", &PianoWindow::playClicked},
    {"MIDI", &PianoWindow::midiClicked},
    {"MELODY", &PianoWindow::melodyClicked},
    {"RESET", &PianoWindow::resetClicked},
    {"EXIT", &PianoWindow::exitClicked},
}};

}  // namespace

PianoWindow::PianoWindow(QWidget* parent) : QWidget(parent, FullScreenWindowFlags()) {
    setWindowTitle(QStringLiteral("Rollavox"));
    // Full screen, not maximised under a panel, however the window is shown.
    setWindowState(Qt::WindowFullScreen);
    FillBackground(*this, kBlack);
    // Moves over bare background reset the label colours; only the window sees those.
    setMouseTracking(true);

    lyrics_ = new LyricsBox(this);
    for (int i = 0; i < kTransportLabelCount; ++i) {
        // The order of kLabels decides which id a label answers to; a row moved there without the
        // enum would give label() the wrong widget.
        labels_[i] = new TransportLabel(QString::fromLatin1(kLabels[i].text), this);
        connect(labels_[i], &TransportLabel::clicked, this, kLabels[i].clicked);
    }
    leftBorder_ = new DrawnPicture(DrawSideBorder, this);
    rightBorder_ = new DrawnPicture(DrawSideBorder, this);
    topBorder_ = new DrawnPicture(DrawTopBorder, this);
    keys_ = new OnScreenKeyboard(*this);
    // Signal to signal: the window repeats the key index unchanged, so a listener need not know
    // the keyboard object.
    connect(keys_, &OnScreenKeyboard::keyPressed, this, &PianoWindow::keyPressed);
    connect(keys_, &OnScreenKeyboard::keyReleased, this, &PianoWindow::keyReleased);

    ShowEnabledLabels(EnabledLabels(TransportSituation::Idle));
    lyrics_->ShowIdleText();
}

TransportLabel& PianoWindow::label(TransportLabelId id) const {
    return *labels_[static_cast<int>(id)];
}

// MIDI and EXIT are not touched here, so they keep their state in every transport situation.
void PianoWindow::ShowEnabledLabels(const TransportLabelStates& states) {
    label(TransportLabelId::Open).setEnabled(states.open);
    label(TransportLabelId::Play).setEnabled(states.play);
    label(TransportLabelId::Melody).setEnabled(states.melody);
    label(TransportLabelId::Pause).setEnabled(states.pause);
    label(TransportLabelId::Reset).setEnabled(states.reset);
}

void PianoWindow::ResetTransportColors() {
    for (TransportLabel* label : labels_) {
        label->ResetColor();
    }
}

// All sizes come from one factor and one geometry, so the parts stay in proportion to each other.
// The flag set at the end keeps later showings from coming here again.
void PianoWindow::LayOut(QSize screenSize) {
    const double factor = ScreenScaleFactor(screenSize.width(), screenSize.height());
    const MainWindowGeometry g = LayOutMainWindow(screenSize.width(), screenSize.height(), factor);

    keys_->Place(g);
    SetPlace(*lyrics_, g.lyricsBox);
    lyrics_->SetSizes(g.lyricsFontPixels, g.caretSize);
    for (int i = 0; i < kTransportLabelCount; ++i) {
        labels_[i]->SetFontPixels(g.labelFontPixels);
        labels_[i]->move(NearestPixel(g.labels[i]));
    }
    SetPlace(*leftBorder_, g.leftBorder);
    SetPlace(*rightBorder_, g.rightBorder);
    SetPlace(*topBorder_, g.topBorder);
    laidOut_ = true;
}

// Laid out once, before the first showing reaches the screen; later changes of the screen leave
// the layout as it is.
void PianoWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (laidOut_) {
        return;
    }
    const QScreen* screen = this->screen();
    // Takes the screen's whole area, the part under panels included, so that the window matches
    // the size the layout is worked out for.
    setGeometry(screen->geometry());
    LayOut(screen->size());
    // Keyboard input goes to the lyrics box from the start. The piano keys refuse focus, so a
    // click on one does not take it away.
    lyrics_->setFocus();
}

// Both signals go out before QWidget handles the event, and the event is passed on in every case.
bool PianoWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        emit activated();
    } else if (event->type() == QEvent::WindowDeactivate) {
        emit deactivated();
    }
    return QWidget::event(event);
}

// Depends on the mouse tracking set in the constructor; without it moves would arrive only while a
// button is held.
void PianoWindow::mouseMoveEvent(QMouseEvent* event) {
    ResetTransportColors();
    QWidget::mouseMoveEvent(event);
}

}  // namespace rollavox
