#include "songmaker/SongMakerWindow.h"

#include <QScreen>

#include "import/RollText.h"
#include "windows/ClassicLook.h"
#include "windows/WidgetPlace.h"

namespace rollavox {
namespace {

// The window's designed size in twips, scaled by the screen's factor like every window.
constexpr int kWidthTwips = 7800;
constexpr int kHeightTwips = 5880;

template <typename Widget>
Widget* Place(Widget* widget, const char* name, QRect place) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

QLabel* Caption(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* label = Place(new QLabel(text, parent), name, place);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

SongMakerWindow::SongMakerWindow(SongMaking& making, QWidget* parent)
    : QWidget(parent), making_(making) {
    setWindowTitle(QStringLiteral("Make a Song"));
    setPalette(ClassicPalette());
    setAutoFillBackground(true);
    const double f = ScreenFactorOf(*this);
    setFont(WholePixelFont(Face::Sans, kDialogFontPoints, f));
    setFixedSize(TwipsToWholePixels(kWidthTwips, f), TwipsToWholePixels(kHeightTwips, f));
    const auto at = [f](int left, int top, int width, int height) {
        return TwipRect(left, top, width, height, f);
    };

    Caption(this, "TitleCaption", QStringLiteral("Title:"), at(120, 150, 1200, 300));
    title_ = Place(new QLineEdit(this), "Title", at(1380, 120, 4200, 360));
    title_->setMaxLength(static_cast<int>(kLongestRollTitle));

    Caption(this, "TempoCaption", QStringLiteral("Tempo:"), at(120, 600, 1200, 300));
    tempo_ = Place(new QSpinBox(this), "Tempo", at(1380, 570, 1100, 360));
    tempo_->setRange(SongShape::kSlowestTempo, SongShape::kFastestTempo);
    tempo_->setValue(making_.shape().beatsPerMinute);
    Caption(this, "TempoUnit", QStringLiteral("beats a minute"), at(2580, 600, 1700, 300));
    step_ = Caption(this, "StepLength", {}, at(4380, 600, 3300, 300));

    Caption(this, "LengthCaption", QStringLiteral("Length:"), at(120, 1050, 1200, 300));
    bars_ = Place(new QSpinBox(this), "Bars", at(1380, 1020, 1100, 360));
    bars_->setRange(SongShape::kFewestBars, SongShape::kMostBars);
    bars_->setValue(making_.shape().bars);
    Caption(this, "BarsUnit", QStringLiteral("bars of four beats"), at(2580, 1050, 2400, 300));

    record_ =
        Place(new QPushButton(QStringLiteral("RECORD"), this), "Record", at(120, 1560, 1200, 420));
    stop_ = Place(new QPushButton(QStringLiteral("STOP"), this), "Stop", at(1440, 1560, 1200, 420));
    undo_ = Place(new QPushButton(QStringLiteral("UNDO"), this), "Undo", at(2760, 1560, 1200, 420));
    passes_ = Caption(this, "Passes", {}, at(4200, 1620, 3480, 300));

    Caption(this, "MelodyCaption", QStringLiteral("Melody pass:"), at(120, 2160, 1500, 300));
    melody_ = Place(new QComboBox(this), "MelodyPass", at(1680, 2130, 1500, 360));

    Caption(this, "WordsCaption", QStringLiteral("Words, one line for each sung line:"),
            at(120, 2640, 6000, 300));
    words_ = Place(new QPlainTextEdit(this), "Words", at(120, 2970, 7560, 2280));
    words_->setLineWrapMode(QPlainTextEdit::NoWrap);

    next_ = Caption(this, "NextStep", {}, at(120, 5400, 7560, 360));
    QFont bold = font();
    bold.setBold(true);
    next_->setFont(bold);

    connect(tempo_, &QSpinBox::valueChanged, this, [this] { ShapeEdited(); });
    connect(bars_, &QSpinBox::valueChanged, this, [this] { ShapeEdited(); });
    connect(record_, &QPushButton::clicked, this, [this] { making_.Record(); });
    connect(stop_, &QPushButton::clicked, this, [this] { making_.StopRecording(); });
    connect(undo_, &QPushButton::clicked, this, [this] { making_.Undo(); });
    connect(melody_, &QComboBox::activated, this, [this](int index) {
        making_.MarkMelody(index == 0 ? std::nullopt : std::optional<int>(index - 1));
        Show();
    });
    connect(words_, &QPlainTextEdit::textChanged, this, [this] {
        making_.SetWords(words_->toPlainText().toStdString());
        Show();
    });
    making_.SetChangeHandler([this] { Show(); });
    Show();
}

void SongMakerWindow::ShapeEdited() {
    making_.SetShape(SongShape::Of(tempo_->value(), bars_->value()));
    Show();
}

void SongMakerWindow::Show() {
    const SongShape& shape = making_.shape();
    const MakingStage stage = making_.stage();
    const bool playing = stage == MakingStage::CountingIn || stage == MakingStage::Recording;
    const int passes = making_.recording().passes();
    step_->setText(QStringLiteral("a step of %1 ms").arg(shape.StepMs()));
    // The song's time is its own once a pass is kept.
    tempo_->setEnabled(passes == 0);
    bars_->setEnabled(passes == 0);
    record_->setEnabled(!playing);
    stop_->setEnabled(playing);
    undo_->setEnabled(passes > 0);
    passes_->setText(passes == 1 ? QStringLiteral("1 pass recorded")
                                 : QStringLiteral("%1 passes recorded").arg(passes));

    const QSignalBlocker quiet(melody_);
    melody_->clear();
    melody_->addItem(QStringLiteral("none"));
    for (int pass = 1; pass <= passes; ++pass) {
        melody_->addItem(QString::number(pass));
    }
    const auto marked = making_.recording().melodyPass();
    melody_->setCurrentIndex(marked ? *marked + 1 : 0);
    melody_->setEnabled(passes > 0 && !playing);

    next_->setText(QString::fromStdString(making_.NextStep()));
}

void SongMakerWindow::setVisible(bool visible) {
    if (visible && !placed_) {
        PlaceOnScreen();
        placed_ = true;
    }
    QWidget::setVisible(visible);
}

void SongMakerWindow::PlaceOnScreen() {
    const QRect screen = this->screen()->geometry();
    move(screen.x() + (screen.width() - width()) / 2,
         screen.y() + (screen.height() - height()) / 2);
}

}  // namespace rollavox
