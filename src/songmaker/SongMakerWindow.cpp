/*
 * Lays out the Song Maker's controls at fixed places and connects them to SongMaking, which holds
 * the song and its stage. Edits and clicks go to SongMaking; its change handler calls Show, which
 * reads the state back and sets texts and enabled controls from it. Title, key and words are the
 * exception: they live in their widgets and are only pushed to SongMaking, so closing has to empty
 * them here. An application-wide event filter catches Space while lines are being synced.
 */
#include "songmaker/SongMakerWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextCursor>

#include "import/RollText.h"
#include "windows/ClassicLook.h"
#include "windows/WidgetPlace.h"

namespace rollavox {
namespace {

// The window's designed size in twips, scaled by the screen's factor like every window.
constexpr int kWidthTwips = 7800;
constexpr int kHeightTwips = 5880;

// The keys a song can be said to be in, after "none".
constexpr const char* kKeyNames[] = {"C",  "Db", "D",  "Eb", "E",  "F",
                                     "F#", "G",  "Ab", "A",  "Bb", "B"};

// Returns the widget in its own type, so that a control can be created, named, placed and stored
// in one expression.
template <typename Widget>
Widget* Place(Widget* widget, const char* name, QRect place) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

// Plain text is forced because QLabel otherwise guesses the format and could read a text as
// markup.
QLabel* Caption(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* label = Place(new QLabel(text, parent), name, place);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

SongMakerWindow::SongMakerWindow(SongMaking& making, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), making_(making), dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("Make a Song"));
    setPalette(ClassicPalette());
    setAutoFillBackground(true);
    const double f = ScreenFactorOf(*this);
    setFont(WholePixelFont(Face::Sans, kDialogFontPoints, f));
    // The controls have absolute places and no layout manager, so the window must not be resized.
    setFixedSize(TwipsToWholePixels(kWidthTwips, f), TwipsToWholePixels(kHeightTwips, f));
    const auto at = [f](int left, int top, int width, int height) {
        return TwipRect(left, top, width, height, f);
    };

    Caption(this, "TitleCaption", QStringLiteral("Title:"), at(120, 150, 1200, 300));
    title_ = Place(new QLineEdit(this), "Title", at(1380, 120, 4200, 360));
    title_->setMaxLength(static_cast<int>(kLongestRollTitle));
    Caption(this, "KeyCaption", QStringLiteral("Key:"), at(5760, 150, 600, 300));
    key_ = Place(new QComboBox(this), "Key", at(6420, 120, 1260, 360));
    key_->addItem(QStringLiteral("none"));
    for (const char* name : kKeyNames) {
        key_->addItem(QString::fromLatin1(name));
    }

    Caption(this, "TempoCaption", QStringLiteral("Tempo:"), at(120, 600, 1200, 300));
    tempo_ = Place(new QSpinBox(this), "Tempo", at(1380, 570, 1100, 360));
    tempo_->setRange(SongShape::kSlowestTempo, SongShape::kFastestTempo);
    // The starting values of tempo and bars are set before their signals are connected, so filling
    // them in does not count as an edit.
    tempo_->setValue(making_.shape().beatsPerMinute);
    Caption(this, "TempoUnit", QStringLiteral("beats a minute"), at(2580, 600, 1700, 300));
    step_ = Caption(this, "StepLength", {}, at(4380, 600, 3300, 300));

    Caption(this, "LengthCaption", QStringLiteral("Length:"), at(120, 1050, 1200, 300));
    bars_ = Place(new QSpinBox(this), "Bars", at(1380, 1020, 1100, 360));
    bars_->setRange(SongShape::kFewestBars, SongShape::kMostBars);
    bars_->setValue(making_.shape().bars);
    Caption(this, "BarsUnit", QStringLiteral("bars of four beats"), at(2580, 1050, 2400, 300));

    // Columns are 1280 twips apart and buttons 1160 wide, which leaves gaps of 120. Column 5
    // starts at 6520 and ends at 7680, 120 short of the window's right edge.
    const auto button = [&](const char* text, const char* name, int column) {
        return Place(new QPushButton(QString::fromLatin1(text), this), name,
                     at(120 + 1280 * column, 1560, 1160, 420));
    };
    record_ = button("RECORD", "Record", 0);
    stop_ = button("STOP", "Stop", 1);
    undo_ = button("UNDO", "Undo", 2);
    play_ = button("PLAY", "Play", 3);
    sync_ = button("SYNC", "Sync", 4);
    save_ = button("SAVE", "Save", 5);

    Caption(this, "MelodyCaption", QStringLiteral("Melody pass:"), at(120, 2160, 1500, 300));
    melody_ = Place(new QComboBox(this), "MelodyPass", at(1680, 2130, 1500, 360));
    passes_ = Caption(this, "Passes", {}, at(3420, 2160, 4260, 300));

    Caption(this, "WordsCaption", QStringLiteral("Words, one line for each sung line:"),
            at(120, 2640, 6000, 300));
    words_ = Place(new QPlainTextEdit(this), "Words", at(120, 2970, 7560, 1800));
    words_->setLineWrapMode(QPlainTextEdit::NoWrap);
    earlier_ = Place(new QPushButton(QStringLiteral("EARLIER"), this), "Earlier",
                     at(120, 4860, 1160, 420));
    later_ =
        Place(new QPushButton(QStringLiteral("LATER"), this), "Later", at(1400, 4860, 1160, 420));
    lineStep_ = Caption(this, "LineStep", {}, at(2700, 4920, 4980, 300));

    next_ = Caption(this, "NextStep", {}, at(120, 5400, 7560, 360));
    QFont bold = font();
    bold.setBold(true);
    next_->setFont(bold);

    connect(tempo_, &QSpinBox::valueChanged, this, [this] { ShapeEdited(); });
    connect(bars_, &QSpinBox::valueChanged, this, [this] { ShapeEdited(); });
    connect(record_, &QPushButton::clicked, this, [this] { making_.Record(); });
    connect(stop_, &QPushButton::clicked, this, [this] { making_.Stop(); });
    connect(undo_, &QPushButton::clicked, this, [this] { making_.Undo(); });
    connect(play_, &QPushButton::clicked, this, [this] { making_.Play(); });
    connect(sync_, &QPushButton::clicked, this, [this] { making_.Sync(); });
    // Save answers with a text, which is shown whatever the outcome was.
    connect(save_, &QPushButton::clicked, this,
            [this] { dialogs_.ShowMessage(making_.Save(), "Make a Song"); });
    connect(earlier_, &QPushButton::clicked, this, [this] { MoveLine(-1); });
    connect(later_, &QPushButton::clicked, this, [this] { MoveLine(1); });
    connect(title_, &QLineEdit::textEdited, this, [this] { NamingEdited(); });
    connect(key_, &QComboBox::activated, this, [this] { NamingEdited(); });
    // Entry 0 is "none" and passes are counted from 0 inside SongMaking, so entry 1 marks pass 0.
    // Show does the reverse when it selects the entry.
    connect(melody_, &QComboBox::activated, this, [this](int index) {
        making_.MarkMelody(index == 0 ? std::nullopt : std::optional<int>(index - 1));
    });
    connect(words_, &QPlainTextEdit::textChanged, this,
            [this] { making_.SetWords(words_->toPlainText().toStdString()); });
    connect(words_, &QPlainTextEdit::cursorPositionChanged, this, [this] { ShowLineStep(); });
    // Set only now because Show touches nearly every control, and all of them must exist before
    // the first change is reported.
    making_.SetChangeHandler([this] { Show(); });
    // Space reaches the window before the focused control does, to tap during SYNC.
    QCoreApplication::instance()->installEventFilter(this);
    Show();
}

// Sends title and key together, whichever was edited. Entry 0 means no key, so the names are
// shifted by one: entry 7 is kKeyNames[6], "F#".
void SongMakerWindow::NamingEdited() {
    const int key = key_->currentIndex();
    making_.SetNaming(
        {.title = title_->text().toStdString(),
         .key = key > 0 ? std::optional<std::string>(kKeyNames[key - 1]) : std::nullopt});
}

// Qt counts text blocks from 0, while LineOfText is given the line of the text counted from 1. The
// result is an index among the sung lines, which differs from the text line when some text lines
// are not sung.
std::optional<int> SongMakerWindow::CursorLine() const {
    return making_.words().LineOfText(words_->textCursor().blockNumber() + 1);
}

void SongMakerWindow::MoveLine(int by) {
    if (const auto line = CursorLine()) {
        making_.MoveLine(*line, by);
    }
}

// Runs on each cursor move and at the end of Show, since either the line or its step may have
// changed. Line indexes start at 0, so 1 is added for display.
void SongMakerWindow::ShowLineStep() {
    const auto line = CursorLine();
    const auto step = line ? making_.words().StepOf(*line) : std::nullopt;
    if (!line) {
        lineStep_->clear();
    } else if (step) {
        lineStep_->setText(QStringLiteral("Line %1 begins on step %2").arg(*line + 1).arg(*step));
    } else {
        lineStep_->setText(QStringLiteral("Line %1 has no step yet").arg(*line + 1));
    }
    // A line can be moved only once it has a step, and only while nothing is being recorded,
    // played or synced.
    const bool movable = step && making_.stage() == MakingStage::Recorded;
    earlier_->setEnabled(movable);
    later_->setEnabled(movable);
}

// Installed on the application, this sees the events of every object in the program. All but key
// events for widgets of this window during SYNC are passed on untouched, so other windows and
// dialogs keep their Space key.
bool SongMakerWindow::eventFilter(QObject* watched, QEvent* event) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!keyEvent || widget == nullptr || widget->window() != this ||
        making_.stage() != MakingStage::Syncing) {
        return QWidget::eventFilter(watched, event);
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.key() != Qt::Key_Space) {
        return QWidget::eventFilter(watched, event);
    }
    // Holding the key down sends repeated presses; only the first one is a tap.
    if (event->type() == QEvent::KeyPress && !key.isAutoRepeat()) {
        making_.Tap();
    }
    // Repeats and the release are swallowed too. Otherwise Space would type into the words or
    // click a focused button, which acts on the release.
    return true;
}

// The question is asked only when there is unsaved work. A refusal ignores the event, which keeps
// the window open and the song untouched; otherwise the window is emptied, ready for its next
// showing.
void SongMakerWindow::closeEvent(QCloseEvent* event) {
    if (making_.unsaved() &&
        !dialogs_.AskYesNo("The song is not saved. Close the Song Maker and let it go?")) {
        event->ignore();
        return;
    }
    making_.Clear();
    {
        // Clearing the words emits textChanged, which would send SetWords to the song just
        // cleared. The signals are held back until the end of this block, and Show then brings the
        // other controls up to date.
        const QSignalBlocker quietTitle(title_);
        const QSignalBlocker quietKey(key_);
        const QSignalBlocker quietWords(words_);
        title_->clear();
        key_->setCurrentIndex(0);
        words_->clear();
    }
    Show();
    event->accept();
}

// Tempo and bars always go together as one shape. Show follows so that the step length matches the
// new tempo at once.
void SongMakerWindow::ShapeEdited() {
    making_.SetShape(SongShape::Of(tempo_->value(), bars_->value()));
    Show();
}

// Rebuilds the view from SongMaking's state alone, so it can be called at any time and any number
// of times.
void SongMakerWindow::Show() {
    const SongShape& shape = making_.shape();
    const MakingStage stage = making_.stage();
    const bool recorded = stage == MakingStage::Recorded;
    // Any stage other than Setting and Recorded counts as playing, SYNC included; STOP is enabled
    // just then and RECORD just otherwise.
    const bool playing = !recorded && stage != MakingStage::Setting;
    const int passes = making_.recording().passes();
    step_->setText(QStringLiteral("a step of %1 ms").arg(shape.StepMs()));
    // The song's time is its own once a pass is kept.
    tempo_->setEnabled(passes == 0);
    bars_->setEnabled(passes == 0);
    record_->setEnabled(!playing);
    stop_->setEnabled(playing);
    undo_->setEnabled(passes > 0);
    play_->setEnabled(recorded);
    const SungLines& words = making_.words();
    // Syncing needs recorded music to tap to, at least one sung line, and words in which SungLines
    // finds no problem.
    sync_->setEnabled(recorded && !words.lines().empty() && !words.Problem());
    save_->setEnabled(recorded);
    // Lines typed while they are tapped would shift under the taps.
    words_->setReadOnly(stage == MakingStage::Syncing);
    passes_->setText(passes == 1 ? QStringLiteral("1 pass recorded")
                                 : QStringLiteral("%1 passes recorded").arg(passes));

    // The list is emptied and refilled to match the number of passes, which moves its current
    // entry about; the signals stay quiet until the marked pass is selected again.
    const QSignalBlocker quiet(melody_);
    melody_->clear();
    melody_->addItem(QStringLiteral("none"));
    for (int pass = 1; pass <= passes; ++pass) {
        melody_->addItem(QString::number(pass));
    }
    const auto marked = making_.recording().melodyPass();
    melody_->setCurrentIndex(marked ? *marked + 1 : 0);
    melody_->setEnabled(passes > 0 && !playing);

    ShowLineStep();
    next_->setText(QString::fromStdString(making_.NextStep()));
}

// The window is centred before its first showing only, so on later showings it stays where the
// user moved it.
void SongMakerWindow::setVisible(bool visible) {
    if (visible && !placed_) {
        PlaceOnScreen();
        placed_ = true;
    }
    QWidget::setVisible(visible);
}

// The screen's own origin is added because a second screen need not start at 0: on one at x 1920
// and 1920 wide, a window of 520 goes to 1920 + 700 = 2620.
void SongMakerWindow::PlaceOnScreen() {
    const QRect screen = this->screen()->geometry();
    move(screen.x() + (screen.width() - width()) / 2,
         screen.y() + (screen.height() - height()) / 2);
}

}  // namespace rollavox
