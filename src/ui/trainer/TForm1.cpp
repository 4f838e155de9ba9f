// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/TForm1.h"

#include "trainer/TrainerState.h"
#include "ui/platform/Fonts.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/TForm1Layout.h"
#include "ui/trainer/XorRectangle.h"
#include "ui/trainer/pictures/AnswerGridPicture.h"
#include "ui/trainer/pictures/ButtonGlyphs.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace accords {

namespace {

// Builds the trainer's window from the layout table and connects it to the engine, which drives it
// as its view. One loop creates the controls, which are then looked up by object name to fill the
// public pointers. Once the menu and the connections exist too, the first series opens. From then
// on clicks and menu entries run the handlers, and the close button asks the engine to finish
// before the window goes.
QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

// A label paints the Window colour only with auto-fill on, so whoever calls this for a background
// must also set setAutoFillBackground, as the window and buildControls do.
void setColours(QWidget *widget, const QColor &text, const QColor &background)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
}

} // namespace

// The engine is given m_sound and m_regionalSettings, so both must stay declared before m_engine
// in the class: members are initialised in declaration order. The state, clock and results log are
// kept as references and must outlive the window.
TForm1::TForm1(TrainerState &state, const Clock &clock, RandomSource &random, ResultsLog &resultsLog,
               const RegionalSettings &regionalSettings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_state(state), m_clock(clock),
      m_resultsLog(resultsLog), m_regionalSettings(regionalSettings),
      m_engine(state, clock, random, m_sound, *this, m_regionalSettings.decimalSeparator,
               [this](const TrainerState &series) { return appendRecord(series); })
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(fromUtf8("Reconnaissance auditive d'accords"));
    setAutoFillBackground(true);
    setColours(this, Qt::black, activeCaptionColour());
    setFont(windowFont());
    // The order matters: bindEvents connects the buttons made by buildControls and the actions of
    // the menu, and FormCreate lets the engine start once all of them are there.
    buildControls();
    buildSettingsMenu();
    bindEvents();
    FormCreate();
}

void TForm1::buildControls()
{
    for (int i = 0; i < TForm1LayoutSize; ++i) {
        const ControlLayout &entry = TForm1Layout[i];
        QWidget *control = nullptr;
        switch (entry.kind) {
        case ControlKind::Frame: {
            auto *frame = new QFrame(this);
            frame->setFrameStyle(QFrame::Box | QFrame::Sunken); // an etched line
            // The frame spans nearly the whole window, so presses on it go through to what lies
            // beneath instead of stopping here.
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
            control = frame;
            break;
        }
        case ControlKind::Label: {
            auto *label = new QLabel(this);
            label->setAutoFillBackground(true);
            label->setMargin(0);
            switch (entry.look) {
            case LabelLook::Score:
                label->setFont(labelFont());
                setColours(label, QColor(255, 0, 0), activeCaptionColour());
                break;
            case LabelLook::Setting:
                label->setFont(labelFont());
                setColours(label, QColor(0, 0, 255), QColor(255, 255, 255));
                break;
            case LabelLook::Title:
                label->setFont(titleFont());
                label->setAlignment(Qt::AlignCenter);
                setColours(label, QColor(255, 255, 255), QColor(0, 0, 255));
                break;
            case LabelLook::None:
                break;
            }
            label->setText(fromUtf8(entry.text));
            control = label;
            break;
        }
        case ControlKind::Picture:
            control = new PictureBox(this);
            break;
        case ControlKind::Highlight:
            control = new XorRectangle(this);
            break;
        case ControlKind::GlyphButton:
        case ControlKind::TextButton: {
            auto *button = new QPushButton(fromUtf8(entry.text), this);
            button->setAutoDefault(false);
            control = button;
            break;
        }
        }
        control->setObjectName(QString::fromLatin1(entry.name));
        control->setGeometry(entry.geometry);
        // Width 0 in the table asks for a label as wide as its text. Label11 has 265 and keeps it;
        // Label3 has 0 and an empty text, so it starts 0 wide and grows when setLabelText fills
        // it. The look's font is already set, as the measure depends on it.
        if (entry.kind == ControlKind::Label && entry.geometry.width() == 0)
            fitToText(static_cast<QLabel *>(control));
        control->setAccessibleName(fromUtf8(entry.accessibleName));
        control->setAccessibleDescription(fromUtf8(entry.accessibleDescription));
        // An explicit hide lasts when the window itself is shown, so Shape1, BitBtn3 and BitBtn4
        // stay out of sight until something shows them.
        control->setVisible(entry.visible);
    }

    // Object names are the link between the table and these members: a name must be spelt the same
    // in both, and the type must fit, or findChild gives a null pointer.
    Bevel3 = findChild<QFrame *>(QStringLiteral("Bevel3"));
    Label2 = findChild<QLabel *>(QStringLiteral("Label2"));
    Label3 = findChild<QLabel *>(QStringLiteral("Label3"));
    Label4 = findChild<QLabel *>(QStringLiteral("Label4"));
    Label5 = findChild<QLabel *>(QStringLiteral("Label5"));
    Label6 = findChild<QLabel *>(QStringLiteral("Label6"));
    Label7 = findChild<QLabel *>(QStringLiteral("Label7"));
    Label8 = findChild<QLabel *>(QStringLiteral("Label8"));
    Label9 = findChild<QLabel *>(QStringLiteral("Label9"));
    Label11 = findChild<QLabel *>(QStringLiteral("Label11"));
    Image1 = findChild<PictureBox *>(QStringLiteral("Image1"));
    Shape1 = findChild<XorRectangle *>(QStringLiteral("Shape1"));
    BitBtn1 = findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    BitBtn3 = findChild<QPushButton *>(QStringLiteral("BitBtn3"));
    BitBtn4 = findChild<QPushButton *>(QStringLiteral("BitBtn4"));
    BitBtn5 = findChild<QPushButton *>(QStringLiteral("BitBtn5"));
    Button25 = findChild<QPushButton *>(QStringLiteral("Button25"));

    Image1->setPicture(drawAnswerGridPicture());

    // A button otherwise draws its icon at the style's default size, which could shrink the glyph;
    // passing the picture's own size keeps it whole.
    const auto setGlyph = [](QPushButton *button, const QIcon &icon, QSize size) {
        button->setIcon(icon);
        button->setIconSize(size);
    };
    const QImage question = drawQuestionGlyph();
    const QImage stop = drawStopGlyph();
    const QImage loudspeaker = drawLoudspeakerGlyph();
    setGlyph(BitBtn1, QIcon(glyphPixmap(question)), question.size());
    setGlyph(BitBtn3, QIcon(glyphPixmap(stop)), stop.size());
    setGlyph(BitBtn4, QIcon(glyphPixmap(loudspeaker)), loudspeaker.size());
    setGlyph(BitBtn5, closeButtonIcon(), QSize(18, 18));

    // Chains neighbours in pairs: five names make four calls, from BitBtn1 to BitBtn3 up to
    // BitBtn5 to Button25. The i + 1 bound keeps the second lookup inside the array.
    for (int i = 0; i + 1 < TForm1FocusOrderSize; ++i) {
        setTabOrder(findChild<QWidget *>(QString::fromLatin1(TForm1FocusOrder[i])),
                    findChild<QWidget *>(QString::fromLatin1(TForm1FocusOrder[i + 1])));
    }
    // The window is not shown yet; Qt remembers this choice and gives the button the keyboard when
    // the window becomes active.
    BitBtn1->setFocus();
}

void TForm1::bindEvents()
{
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(Button25, &QPushButton::clicked, this, [this] { Button25Click(); });
    connect(Image1, &PictureBox::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
                // The interceptor is looked up at each press, so it can be set or replaced after
                // the connection is made. When it returns true the press is used up and never
                // reaches FormMouseDown.
                if (m_pressInterceptor && m_pressInterceptor(button, x, y))
                    return;
                FormMouseDown(button, modifiers, x, y);
            });

    // Choixdutimbre is absent from these connections because enableFullSettings makes its own,
    // once it has a function to call.
    connect(Ascendants1, &QAction::triggered, this, [this] { Ascendants1Click(); });
    connect(Descendants1, &QAction::triggered, this, [this] { Descendants1Click(); });
    connect(Ascendantsetdescendants1, &QAction::triggered, this, [this] { Ascendantsetdescendants1Click(); });
    connect(Simultans1, &QAction::triggered, this, [this] { Simultans1Click(); });
    connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(reduites, &QAction::triggered, this, [this] { reduitesClick(); });
    connect(moyennes, &QAction::triggered, this, [this] { moyennesClick(); });
    connect(Larges, &QAction::triggered, this, [this] { LargesClick(); });
    connect(plaques, &QAction::triggered, this, [this] { plaquesClick(); });
    connect(arpeg, &QAction::triggered, this, [this] { arpegClick(); });
    connect(Barmezro1, &QAction::triggered, this, [this] { Barmezro1Click(); });
}

// Qt asks for the next focus both on Tab and when the focused control has just been hidden. Only
// in the second case is the focused widget already hidden, which isHidden tells apart; returning
// true then says the focus has been dealt with. Ordinary Tab moves go on to QWidget.
bool TForm1::focusNextPrevChild(bool next)
{
    QWidget *focused = QApplication::focusWidget();
    if (focused != nullptr && focused != this && isAncestorOf(focused) && focused->isHidden()) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void TForm1::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(FormWidth, FormHeight);
    // On a 1920 x 1080 screen the 640 x 480 window goes to (640, 300). A screen 600 wide would
    // give -20, which max raises to 0 so that the left edge stays reachable. With no screen, the
    // window's own size stands in and gives (0, 0).
    move(std::max(0, (screenSize.width() - FormWidth) / 2), std::max(0, (screenSize.height() - FormHeight) / 2));
}

// No layout manages the labels, so text and width must change together: setText alone would leave
// the old width and cut off a longer text.
void TForm1::setLabelText(QLabel *label, const std::string &utf8Text)
{
    label->setText(QString::fromStdString(utf8Text));
    fitToText(label);
}

void TForm1::fitToText(QLabel *label)
{
    // Labels size themselves to their text.
    label->resize(label->fontMetrics().horizontalAdvance(label->text()), LabelHeight);
}

// ---- Window events ----

void TForm1::FormCreate()
{
    // The controls have absolute positions, so the window must keep the size they were placed for.
    setFixedSize(FormWidth, FormHeight);
    m_engine.openFirstSeries();
}

// Closes only when the engine could finish the last series; on Failed the window stays open with
// its series, and the button can be pressed again.
void TForm1::BitBtn5Click()
{
    if (m_engine.finishLastSeries() == TrainerEngine::Finish::Failed)
        return;
    close();
}

} // namespace accords
