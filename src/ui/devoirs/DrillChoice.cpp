// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/devoirs/DrillChoice.h"

#include "devoirs/DevoirFile.h"
#include "theory/progression/ProgressionFormulas.h"
#include "ui/progressions/DictationPanel.h"
#include "ui/progressions/ProgressionWindow.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

namespace accords {

namespace {

// Lets the student narrow the "?" of a window "Enchaînements" to chosen formulas and keys.
// DrillChoice holds the choice, restores it from the settings and takes over both question
// buttons; a click goes to ask(), which draws from part(), the choice reduced to the current level
// and modes. The menu entry leads to choose(), which opens DrillChoiceDialog and merges its answer
// with what the dialog could not show. The dialog can also write its ticks as a devoir of one
// part. Throughout, an empty list means no restriction.
constexpr int FormulaRole = Qt::UserRole;
// Has the same value as FormulaRole without conflict, because formulas and keys sit in separate
// lists.
constexpr int TonicRole = Qt::UserRole;
constexpr int ModeRole = Qt::UserRole + 1;

// With a single mode chosen, both comparisons must agree: Minor with Mode::Minor gives false ==
// false, so it fits, while Major with Mode::Minor gives true == false and does not.
bool fits(ModeChoice modes, Mode mode)
{
    return modes == ModeChoice::Both || (modes == ModeChoice::Major) == (mode == Mode::Major);
}

} // namespace

// Keeps a copy of the part, because saveAsDevoir() later needs its other fields. The lists offer
// what the part's level and modes allow; a formula or key of the part outside them gets no row.
DrillChoiceDialog::DrillChoiceDialog(const DevoirPart &part, QWidget *parent) : QDialog(parent), m_part(part)
{
    setObjectName(QStringLiteral("drillChoiceDialog"));
    setWindowTitle(QStringLiteral("Tonalités et formules"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Aucune cochée : toutes celles du niveau %1 et des modes choisis.")
                                     .arg(part.progression.level),
                                 this));
    auto *lists = new QHBoxLayout;
    formulasList = new QListWidget(this);
    formulasList->setObjectName(QStringLiteral("formulasList"));
    for (const int formula : formulasFor(part.progression.level, part.progression.modes)) {
        auto *item = new QListWidgetItem(QString::fromStdString(formulaText(formula)), formulasList);
        // Leaving out the selectable flag makes the tick the one state a row has, with no
        // highlighted row to mistake for a choice.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        const bool chosen = std::find(part.formulas.begin(), part.formulas.end(), formula) != part.formulas.end();
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
        // The row carries the formula's number, so reading the choice back does not depend on the
        // displayed text.
        item->setData(FormulaRole, formula);
    }
    keysList = new QListWidget(this);
    keysList->setObjectName(QStringLiteral("keysList"));
    for (const Mode mode : {Mode::Major, Mode::Minor}) {
        if (!fits(part.progression.modes, mode))
            continue;
        // One row per semitone of the octave, 0 to 11: 12 rows for a single mode, 24 when both are
        // chosen, major keys first.
        for (int tonic = 0; tonic < 12; ++tonic) {
            const Key key{tonic, mode};
            auto *item = new QListWidgetItem(QString::fromStdString(keyName(key)), keysList);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            const bool chosen = std::find(part.keys.begin(), part.keys.end(), key) != part.keys.end();
            item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
            item->setData(TonicRole, tonic);
            item->setData(ModeRole, static_cast<int>(mode));
        }
    }
    lists->addWidget(formulasList, 2);
    lists->addWidget(keysList, 1);
    layout->addLayout(lists, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // ActionRole neither accepts nor rejects the dialog, so it stays open after saving and the
    // ticks can still be changed, confirmed or cancelled.
    saveAsDevoirButton = buttons->addButton(QStringLiteral("Enregistrer comme devoir…"), QDialogButtonBox::ActionRole);
    saveAsDevoirButton->setObjectName(QStringLiteral("saveAsDevoir"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(saveAsDevoirButton, &QPushButton::clicked, this, [this] {
        const QString title = QInputDialog::getText(this, windowTitle(), QStringLiteral("Titre du devoir :"), QLineEdit::Normal,
                                                    QStringLiteral("Mon devoir"));
        // Covers a cancelled prompt as well as a title made of spaces.
        if (title.trimmed().isEmpty())
            return;
        const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer comme devoir"),
                                                          QDir::home().filePath(title.trimmed() + QStringLiteral(".accords")),
                                                          QStringLiteral("Devoirs d'Accords (*.accords)"));
        if (file.isEmpty())
            return;
        if (const QString error = saveAsDevoir(file, title); !error.isEmpty())
            QMessageBox::warning(this, windowTitle(), error);
    });
    resize(620, 460);
}

// Reads the ticks as they stand now, so it also serves saveAsDevoir() while the dialog is open.
// The result is sorted by number, whatever order the rows have; nothing ticked gives an empty
// vector.
std::vector<int> DrillChoiceDialog::formulas() const
{
    std::vector<int> chosen;
    for (int i = 0; i < formulasList->count(); ++i) {
        if (formulasList->item(i)->checkState() == Qt::Checked)
            chosen.push_back(formulasList->item(i)->data(FormulaRole).toInt());
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

// Rebuilds each key from the two values stored on its row. The order is that of the list: major
// keys by rising tonic, then minor ones.
std::vector<Key> DrillChoiceDialog::keys() const
{
    std::vector<Key> chosen;
    for (int i = 0; i < keysList->count(); ++i) {
        const QListWidgetItem *item = keysList->item(i);
        if (item->checkState() == Qt::Checked)
            chosen.push_back({item->data(TonicRole).toInt(), static_cast<Mode>(item->data(ModeRole).toInt())});
    }
    return chosen;
}

QString DrillChoiceDialog::saveAsDevoir(const QString &file, const QString &title) const
{
    Devoir devoir;
    devoir.title = title.trimmed().toStdString();
    // Level, tempo, count and the rest come from the part given to the dialog; the formulas and
    // keys come from the current ticks.
    DevoirPart part = m_part;
    part.formulas = formulas();
    part.keys = keys();
    devoir.parts = {part};
    const std::string text = devoirText(devoir);
    // The text is read back before anything is written, so a devoir the reader refuses is reported
    // with its reason and leaves no file.
    const DevoirReading reading = readDevoir(text);
    if (!reading.devoir)
        return QStringLiteral("Ce devoir ne peut pas être enregistré : %1").arg(QString::fromStdString(reading.error));
    // An empty result means success to the caller, so the text from the write is passed on
    // unchanged.
    return QString::fromStdString(writeFileAtomically(std::filesystem::path(file.toStdString()), text));
}

DrillChoice::DrillChoice(ProgressionWindow &window, RandomSource &random, QString settingsPath)
    : m_window(window), m_random(random), m_settingsPath(std::move(settingsPath))
{
    if (!m_settingsPath.isEmpty()) {
        const QSettings settings(m_settingsPath, QSettings::IniFormat);
        std::vector<int> formulas;
        for (const QString &name : settings.value(DrillChoiceKey::Formulas).toStringList()) {
            // A stored name counts when it designates exactly one formula; an unknown or ambiguous
            // one is dropped and the others are kept.
            const std::vector<int> named = formulasNamed(name.toStdString());
            if (named.size() == 1)
                formulas.push_back(named.front());
        }
        std::vector<Key> keys;
        for (const QString &name : settings.value(DrillChoiceKey::Keys).toStringList()) {
            if (const auto key = readKeyName(name.toStdString()))
                keys.push_back(*key);
        }
        std::sort(formulas.begin(), formulas.end());
        m_formulas = formulas;
        m_keys = keys;
    }
    auto *entry = new QAction(QStringLiteral("Tonalités et formules…"), window.settingsMenu);
    entry->setObjectName(QStringLiteral("drillChoice"));
    window.settingsMenu->addAction(entry);
    connect(entry, &QAction::triggered, this, [this] { choose(); });
    // "?" of both modes draws from the choice.
    QObject::disconnect(window.questionButton, &QPushButton::clicked, nullptr, nullptr);
    connect(window.questionButton, &QPushButton::clicked, this, [this] { ask(); });
    DictationPanel *panel = window.dictationPanel();
    QObject::disconnect(panel->questionButton, &QPushButton::clicked, nullptr, nullptr);
    connect(panel->questionButton, &QPushButton::clicked, this, [this] { ask(); });
}

// The window becomes the parent and deletes the object, so the caller must not. The reference to
// random is kept, so that source has to last as long as clicks can arrive.
DrillChoice *DrillChoice::attach(ProgressionWindow &window, RandomSource &random, const QString &settingsPath)
{
    auto *choice = new DrillChoice(window, random, settingsPath);
    choice->setParent(&window);
    return choice;
}

// Replaces the whole choice. It is stored as names, which the constructor turns back into formulas
// and keys; empty lists are written too, so clearing the choice also clears the stored one.
void DrillChoice::setChoice(std::vector<int> formulas, std::vector<Key> keys)
{
    m_formulas = std::move(formulas);
    m_keys = std::move(keys);
    if (m_settingsPath.isEmpty())
        return;
    QSettings settings(m_settingsPath, QSettings::IniFormat);
    QStringList formulaNames, keyNames;
    for (const int formula : m_formulas)
        formulaNames << QString::fromStdString(formulaText(formula));
    for (const Key &key : m_keys)
        keyNames << QString::fromStdString(keyName(key));
    settings.setValue(DrillChoiceKey::Formulas, formulaNames);
    settings.setValue(DrillChoiceKey::Keys, keyNames);
}

// Describes the drill as the window is set now. Choices outside the level or modes are left out of
// the result but stay in the members: with C minor and G major chosen and major mode set, the part
// holds G major alone, and C minor returns when the modes allow it. If nothing remains, the list
// is empty and restricts nothing.
DevoirPart DrillChoice::part() const
{
    DevoirPart part;
    DictationPanel *panel = m_window.dictationPanel();
    part.kind = panel->dictationMode() ? PartKind::Dictation : PartKind::Progressions;
    part.progression = m_window.exercise().settings();
    part.hearingLimit = panel->exercise().hearingLimit();
    part.count = defaultPartCount(part);
    const std::vector<int> inPlay = formulasFor(part.progression.level, part.progression.modes);
    for (const int formula : m_formulas) {
        if (std::find(inPlay.begin(), inPlay.end(), formula) != inPlay.end())
            part.formulas.push_back(formula);
    }
    for (const Key &key : m_keys) {
        if (fits(part.progression.modes, key.mode))
            part.keys.push_back(key);
    }
    return part;
}

void DrillChoice::ask()
{
    const DevoirPart drawn = part();
    DictationPanel *panel = m_window.dictationPanel();
    const bool chosen = !drawn.formulas.empty() || !drawn.keys.empty();
    // The pairs of the choice that agree in mode; none: as the window draws.
    bool playable = false;
    // With both modes in play, a choice of minor formulas and major keys alone has no pair in
    // common. playable then stays false and the window's own draw is used. The formula's number
    // serves as an index into progressionFormulas().
    for (const int formula : partFormulas(drawn)) {
        const Mode mode = progressionFormulas()[static_cast<std::size_t>(formula)].mode;
        for (const Key &key : partKeys(drawn))
            playable = playable || key.mode == mode;
    }
    if (panel->dictationMode()) {
        // A click while a dictation is being written does nothing, so the current one is not
        // replaced.
        if (panel->exercise().writing())
            return;
        if (chosen && playable)
            panel->ask(drawPartProgression(drawn, m_random));
        else
            panel->ask();
        return;
    }
    // The same holds outside dictation: a progression still pending must be dealt with before
    // another is drawn.
    if (m_window.exercise().pending())
        return;
    if (chosen && playable)
        m_window.ask(drawPartProgression(drawn, m_random));
    else
        m_window.askProgression();
}

void DrillChoice::choose()
{
    // part() drops what the current level and modes exclude, so the full choice is put back. The
    // extra entries are harmless, as the dialog looks up just the rows it creates.
    DevoirPart current = part();
    current.formulas = m_formulas;
    current.keys = m_keys;
    DrillChoiceDialog dialog(current, &m_window);
    // Cancelling leaves the choice and the settings as they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // What the lists do not show (another level's or mode's) stays chosen.
    std::vector<int> formulas = dialog.formulas();
    const std::vector<int> shown = formulasFor(current.progression.level, current.progression.modes);
    for (const int formula : m_formulas) {
        // Shown formulas are decided by the ticks, hidden ones are carried over. The two groups
        // cannot overlap, so no duplicate appears. Unticking all rows may thus still leave a
        // choice that belongs to another level.
        if (std::find(shown.begin(), shown.end(), formula) == shown.end())
            formulas.push_back(formula);
    }
    // Carried-over formulas were added at the end, so the order by number has to be restored.
    std::sort(formulas.begin(), formulas.end());
    std::vector<Key> keys = dialog.keys();
    for (const Key &key : m_keys) {
        if (!fits(current.progression.modes, key.mode))
            keys.push_back(key);
    }
    setChoice(std::move(formulas), std::move(keys));
}

} // namespace accords
