/*
 * Runs the window of a chord-recognition ear trainer: it draws a chord, plays it through Midi and
 * judges the grid cell the user clicks. Controls are created from a layout table, looked up by
 * object name and wired to handlers that share one TrainerState. A question goes from BitBtn1Click
 * through posepro to Audition, then ends in verifreponse on the right cell or in BitBtn3Click when
 * abandoned. Changing a setting, resetting the score or closing first saves a started series
 * through Sauveresul and stops if that fails. init() then begins a new series from the settings
 * held in the state.
 */
#include "ui/TForm1.h"

#include "core/AnswerGrid.h"
#include "core/ChordTable.h"
#include "core/Clock.h"
#include "core/RandomSource.h"
#include "core/RecordLine.h"
#include "core/ResultsLog.h"
#include "core/Score.h"
#include "core/TrainerState.h"
#include "core/Voicing.h"
#include "midi/TMidi.h"
#include "ui/ApplicationTitle.h"
#include "ui/Fonts.h"
#include "ui/PictureBox.h"
#include "ui/TForm1Layout.h"
#include "ui/XorRectangle.h"
#include "ui/pictures/AnswerGridPicture.h"
#include "ui/pictures/ButtonGlyphs.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace accords {

namespace {

constexpr int ArpeggioNoteMilliseconds = 500;
constexpr int BlockChordMilliseconds = 1000;
const char *const HyphenRow = "--------------------------------"; // 32 hyphen-minus

QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Works on a copy of the palette, so its other colours are kept. The background shows where the
// widget fills itself, which is why the form and the labels turn on autoFillBackground.
void setColours(QWidget *widget, const QColor &text, const QColor &background)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
}

} // namespace

// The state, clock, random source, log and regional settings are held by reference and must
// outlive the window. Being frameless, the window has no system title bar, so BitBtn5 serves to
// close it.
TForm1::TForm1(TrainerState &state, const Clock &clock, RandomSource &random, ResultsLog &resultsLog,
               const RegionalSettings &regionalSettings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_state(state), m_clock(clock), m_random(random),
      m_resultsLog(resultsLog), m_regionalSettings(regionalSettings)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(fromUtf8("Reconnaissance auditive d'accords"));
    setAutoFillBackground(true);
    setColours(this, Qt::black, activeCaptionColour());
    setFont(windowFont());
    // The order matters: bindEvents connects the controls and actions the two builders create, and
    // FormCreate writes to labels and buttons that must already exist.
    buildControls();
    buildSettingsMenu();
    bindEvents();
    FormCreate();
}

// Creates the controls in table order as children of the form, which owns them. Qt stacks a later
// sibling above an earlier one, so the table's order also decides what covers what.
void TForm1::buildControls()
{
    for (int i = 0; i < TForm1LayoutSize; ++i) {
        const ControlSpec &spec = TForm1Layout[i];
        QWidget *control = nullptr;
        switch (spec.kind) {
        case ControlKind::Frame: {
            auto *frame = new QFrame(this);
            frame->setFrameStyle(QFrame::Box | QFrame::Sunken); // an etched line
            // Lets clicks pass through the frame to whatever lies under it.
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
            control = frame;
            break;
        }
        case ControlKind::Label: {
            auto *label = new QLabel(this);
            label->setAutoFillBackground(true);
            label->setMargin(0);
            switch (spec.look) {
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
            label->setText(fromUtf8(spec.text));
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
            auto *button = new QPushButton(fromUtf8(spec.text), this);
            button->setAutoDefault(false);
            control = button;
            break;
        }
        }
        // The findChild calls below and the focus order depend on this name.
        control->setObjectName(QString::fromLatin1(spec.name));
        control->setGeometry(spec.geometry);
        // A width of 0 in the table marks a label sized to its text. This must follow setGeometry,
        // which would put the width back to 0.
        if (spec.kind == ControlKind::Label && spec.geometry.width() == 0)
            setLabelText(static_cast<QLabel *>(control), spec.text);
        control->setAccessibleName(fromUtf8(spec.accessibleName));
        control->setAccessibleDescription(fromUtf8(spec.accessibleDescription));
        control->setVisible(spec.visible);
    }

    // findChild needs both the name and the type to match and gives null otherwise. The pointers
    // are used unchecked, so a control renamed in the table must be renamed here too.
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

    // setTabOrder links two widgets at a time, so the list is walked in overlapping pairs: A, B, C
    // gives A to B, then B to C. Writing the bound as i + 1 keeps the last pair inside the array.
    for (int i = 0; i + 1 < TForm1FocusOrderSize; ++i) {
        setTabOrder(findChild<QWidget *>(QString::fromLatin1(TForm1FocusOrder[i])),
                    findChild<QWidget *>(QString::fromLatin1(TForm1FocusOrder[i + 1])));
    }
    BitBtn1->setFocus();
}

void TForm1::buildSettingsMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The menu owns the action it returns. The flag sets whether the entry starts enabled; a
    // disabled one cannot be triggered by the user.
    const auto entry = [this](const char *name, const char *text, bool enabled) {
        QAction *action = PopupMenu1->addAction(fromUtf8(text));
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        return action;
    };
    Ascendants1 = entry("Ascendants1", "Accords parfaits", true);
    Descendants1 = entry("Descendants1", "+ Septièmes de dominante", false);
    Ascendantsetdescendants1 = entry("Ascendantsetdescendants1", "+ Septièmes d'espèces", false);
    Simultans1 = entry("Simultans1", "+ 5te Dim et 7me Dim", false);
    N2 = entry("N2", "+ Neuvièmes de dominante", false);
    N1 = entry("N1", "+ Retards et divers", false);
    // The hyphen rows are ordinary enabled entries used as separators. bindEvents connects nothing
    // to them, so choosing one just closes the menu.
    Facile4intervalles1 = entry("Facile4intervalles1", HyphenRow, true);
    reduites = entry("reduites", "Positions réduites", true);
    moyennes = entry("moyennes", "Positions moyennes", false);
    Larges = entry("Larges", "Positions larges", false);
    SurMesure1 = entry("SurMesure1", HyphenRow, true);
    plaques = entry("plaques", "Accords plaqués", false);
    arpeg = entry("arpeg", "Accords arpégés", true);
    N3 = entry("N3", HyphenRow, true);
    Barmezro1 = entry("Barmezro1", "Barème à zéro", true);
    Choixdutimbre = entry("Choixdutimbre", "Choix du timbre", false);
}

// Passing this as the context object makes Qt drop the connections when the form is destroyed, so
// the lambdas cannot run on a dead window.
void TForm1::bindEvents()
{
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(Button25, &QPushButton::clicked, this, [this] { Button25Click(); });
    connect(Image1, &PictureBox::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
                FormMouseDown(button, modifiers, x, y);
            });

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

// With no screen the form's own size stands in, which gives position 0, 0. A form 600 wide on a
// screen 1000 wide goes to 200; on a narrower screen max() keeps the left and top edges in view.
void TForm1::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(FormWidth, FormHeight);
    move(std::max(0, (screenSize.width() - FormWidth) / 2), std::max(0, (screenSize.height() - FormHeight) / 2));
}

// The width is measured in the label's current font, so the font must be set first. Spaces count
// in the measure, so those around the setting texts become padding.
void TForm1::setLabelText(QLabel *label, const std::string &utf8Text)
{
    const QString text = QString::fromStdString(utf8Text);
    label->setText(text);
    // Labels size themselves to their text.
    label->resize(label->fontMetrics().horizontalAdvance(text), LabelHeight);
}

// ---- Window events ----

void TForm1::FormCreate()
{
    setFixedSize(FormWidth, FormHeight);
    // Category and count are set before init(), which shuffles and sizes the grid from
    // ChordTypeCount.
    m_state.Category = 1;
    m_state.ChordTypeCount = 8;
    setLabelText(Label2, " Positions réduites ");
    m_state.PositionMode = 1;
    init();
    affiche();
    BitBtn3->hide();
    BitBtn4->hide();
    // The label and the Arpeggiated flag below state the same choice and must agree, as
    // chooseStyle keeps them later.
    setLabelText(Label9, " Accords arpégés ");
    Shape1->hide();
    m_state.Arpeggiated = true;
}

void TForm1::BitBtn5Click()
{
    // A series with no question is not recorded. If saving fails the window stays open, so the
    // score is not lost and closing can be tried again.
    if (m_state.QuestionCount > 0 && !Sauveresul())
        return;
    close();
}

QPoint TForm1::settingsMenuPosition() const
{
    // The popup needs screen coordinates, hence the window's position is added. With the window at
    // 100, 50 and the button at 20, 400, the menu opens at 110, 240, above the button.
    return QPoint(geometry().left() + Button25->x() - 10, geometry().top() + Button25->y() - 210);
}

void TForm1::Button25Click()
{
    PopupMenu1->popup(settingsMenuPosition());
}

// ---- The series and its score ----

void TForm1::init()
{
    // Starts a fresh series and drops a pending question without counting an abandon. Callers must
    // save the old score first and have ChordTypeCount set, since the shuffle and the visible grid
    // both depend on it.
    clearScore(m_state);
    affiche();
    BitBtn1->setEnabled(true);
    BitBtn1->show();
    BitBtn4->hide();
    BitBtn3->hide();
    m_state.QuestionPending = false;
    permute(m_state.ChordTypeCount);
    m_state.TotalReflection = 0;
    // Positions in the shuffle run from 1 to ChordTypeCount, not from 0.
    m_state.ShufflePos = 1;
    const GridBlock block = visibleGridBlock(m_state.ChordTypeCount);
    // Moves and resizes the picture to the block of the grid for the types in play. inversionvideo
    // starts from the picture's position, so the highlight follows.
    Image1->setGeometry(Image1Left, block.top, Image1Width, block.height);
    Shape1->hide();
}

void TForm1::permute(int n)
{
    // The namespace must be written out: inside the class, a bare permute would find this
    // one-argument member and not compile.
    accords::permute(m_state, n, m_random);
}

void TForm1::affiche()
{
    const ScorePanelTexts texts = afficheTexts(m_state, m_regionalSettings.decimalSeparator);
    setLabelText(Label3, texts.questions);
    setLabelText(Label4, texts.correct);
    setLabelText(Label5, texts.wrong);
    setLabelText(Label6, texts.abandons);
    setLabelText(Label7, texts.meanTime);
    setLabelText(Label8, texts.mark);
}

// Called after affiche(), so its mark and mean time are what remain in the two labels both methods
// write.
void TForm1::note()
{
    const NoteTexts texts = accords::note(m_state, m_regionalSettings.decimalSeparator);
    setLabelText(Label8, texts.mark);
    setLabelText(Label7, texts.meanTime);
}

// Callers copy ClockReading into QuestionStart or QuestionEnd straight away, because the next call
// overwrites it.
void TForm1::maj()
{
    m_state.ClockReading = secondsSinceMidnight(m_clock.now());
}

// Returns false once the error has been shown; callers must then leave the score and settings as
// they are.
bool TForm1::Sauveresul()
{
    const std::string line = recordLine(m_state, m_clock.now(), m_regionalSettings);
    if (const auto failure = m_resultsLog.append(line)) {
        showFileError(*failure);
        return false;
    }
    return true;
}

void TForm1::showFileError(const std::string &failureText)
{
    QString text = QString::fromStdString(failureText);
    // The platform's error report ends the text with a period when its last character
    // sorts after ".".
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, this);
    box.exec();
}

// ---- The question cycle ----

void TForm1::BitBtn1Click()
{
    Shape1->hide();
    ++m_state.QuestionCount;
    affiche();
    // The chord comes from the shuffled order, so it is not drawn independently for each question.
    m_state.AskedChord = m_state.ShuffleOrder[m_state.ShufflePos];
    posepro();
    BitBtn1->hide();
    BitBtn4->setEnabled(true);
    BitBtn4->show();
    BitBtn3->show();
    m_state.QuestionPending = true;
    // Read after posepro() returns, so the time spent drawing the chord and making the play call
    // is not counted as reflection.
    maj();
    m_state.QuestionStart = m_state.ClockReading;
    ++m_state.ShufflePos;
    // With 8 types, position 8 is followed by 1. The same order is then gone through again; a new
    // shuffle waits for init().
    if (m_state.ShufflePos > m_state.ChordTypeCount)
        m_state.ShufflePos = 1;
}

void TForm1::posepro()
{
    const int voicingNumber = drawVoicingNumber(m_state.PositionMode, m_random);
    // The notes are kept in the state so that BitBtn4 repeats exactly this voicing instead of
    // drawing another.
    m_state.ChordNotes = drawChordNotes(chordVoicing(m_state.AskedChord, voicingNumber), m_random);
    Audition();
}

void TForm1::Audition()
{
    if (m_state.Arpeggiated)
        Midi->PlayArpeggio(m_state.ChordNotes, ArpeggioNoteMilliseconds);
    else
        Midi->PlayBlock(m_state.ChordNotes, BlockChordMilliseconds);
}

void TForm1::BitBtn4Click()
{
    // Leaves the clock alone, so listening again counts as reflection. The button stays shown
    // after an answer, so the last chord can still be heard.
    Audition();
}

void TForm1::FormMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    m_state.ClickedCell = hitTest(x, y);
    // Clicks at or left of GridLeft are not judged, so they cost no wrong answer. Which mouse
    // button was used makes no difference.
    if (x > GridLeft)
        verifreponse();
}

void TForm1::verifreponse()
{
    // Without this, clicks between questions would go on changing the counts.
    if (!m_state.QuestionPending)
        return;
    if (m_state.ClickedCell == m_state.AskedChord) {
        // The time is taken before the success sound and the redrawing, so neither adds to the
        // reflection.
        maj();
        m_state.QuestionEnd = m_state.ClockReading;
        Midi->PlaySuccess();
        inversionvideo();
        ++m_state.CorrectCount;
        affiche();
        BitBtn3->hide();
        m_state.QuestionPending = false;
        BitBtn1->show();
        note();
    } else {
        // The question stays pending and its end time is not set, so one question can add several
        // wrong answers before it is solved.
        Midi->PlayFailure();
        ++m_state.WrongCount;
        affiche();
        note();
    }
}

// Needs no test for a pending question: BitBtn3 is shown by BitBtn1Click alone and hidden whenever
// a question ends or a series restarts.
void TForm1::BitBtn3Click()
{
    maj();
    m_state.QuestionEnd = m_state.ClockReading;
    ++m_state.AbandonCount;
    m_state.QuestionPending = false;
    BitBtn1->show();
    affiche();
    note();
    BitBtn3->hide();
    // Reveals the cell that was the right answer, using the same highlight as a correct click.
    inversionvideo();
    Midi->PlayAbandon();
}

void TForm1::inversionvideo()
{
    const CellOffset offset = highlightOffset(m_state.AskedChord);
    // Both are children of the form, so the cell's offset in the picture is added to the picture's
    // position: 10, 40 with an offset of 50, 20 gives 60, 60.
    Shape1->move(Image1->x() + offset.left, Image1->y() + offset.top);
    Shape1->show();
}

// ---- The settings menu ----

void TForm1::chooseCategory(int category, int chordTypeCount)
{
    // Saved before the fields change, so the record is built from the settings the series was
    // played with. A failed save leaves the old category and score in place.
    if (m_state.QuestionCount > 0 && !Sauveresul())
        return;
    m_state.Category = category;
    m_state.ChordTypeCount = chordTypeCount;
    init();
    affiche();
}

void TForm1::choosePositionMode(int positionMode, const char *labelText)
{
    if (m_state.QuestionCount > 0 && !Sauveresul())
        return;
    // Mode and label change together, then init() restarts the series, so one score does not mix
    // two position modes.
    m_state.PositionMode = positionMode;
    setLabelText(Label2, labelText);
    init();
}

void TForm1::chooseStyle(bool arpeggiated, const char *labelText)
{
    if (m_state.QuestionCount > 0 && !Sauveresul())
        return;
    // Stored before init() restarts the series; Audition reads it whenever a chord is played.
    m_state.Arpeggiated = arpeggiated;
    setLabelText(Label9, labelText);
    init();
}

// The second number is the total of chord types in play, not how many are added: category 2 takes
// 12, four more than the 8 of category 1.
void TForm1::Ascendants1Click() { chooseCategory(1, 8); }
void TForm1::Descendants1Click() { chooseCategory(2, 12); }
void TForm1::Ascendantsetdescendants1Click() { chooseCategory(3, 24); }
void TForm1::Simultans1Click() { chooseCategory(4, 28); }
void TForm1::N2Click() { chooseCategory(5, 36); }
void TForm1::N1Click() { chooseCategory(6, 40); }
// The number is the mode drawVoicingNumber later receives; the text is what Label2 shows, so the
// two must be changed together.
void TForm1::reduitesClick() { choosePositionMode(1, " Positions réduites "); }
void TForm1::moyennesClick() { choosePositionMode(2, " Positions moyennes "); }
void TForm1::LargesClick() { choosePositionMode(3, " Positions larges "); }
void TForm1::plaquesClick() { chooseStyle(false, " Accords plaqués "); }
void TForm1::arpegClick() { chooseStyle(true, " Accords arpégés "); }

// Saves and restarts the series with category, positions and style unchanged; if saving fails the
// score is kept.
void TForm1::Barmezro1Click()
{
    if (m_state.QuestionCount > 0 && !Sauveresul())
        return;
    init();
}

} // namespace accords
