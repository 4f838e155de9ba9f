// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/devoirs/DevoirDialog.h"

#include "devoirs/DevoirFile.h"
#include "devoirs/SafeFileName.h"
#include "theory/InstrumentNames.h"
#include "theory/progression/ProgressionFormulas.h"
#include "trainer/FullSettings.h"
#include "trainer/progression/ProgressionSound.h"
#include "ui/devoirs/DevoirWindow.h"
#include "ui/full/ChordSetDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace accords {

namespace {

// Edits a devoir held in m_devoir: a list of its parts on one side, a stack of editors for the
// selected part on the other. showPart copies the part into the widgets, and takeChords and
// takeProgressions copy a whole editor back at every change, then rewrite the list. m_showing is
// true while code fills the widgets, so that their signals are not mistaken for the user's edits.
// m_current is the selected part's index, -1 for none, and current() turns it into a pointer or
// null. Saving first runs the written text through the reader, and opening replaces m_devoir after
// a successful reading.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// FormulaRole and TonicRole share one number without clashing, since they sit on items of two
// different lists. A key's item carries two values, hence the second slot for its mode.
constexpr int FormulaRole = Qt::UserRole;
constexpr int TonicRole = Qt::UserRole;
constexpr int ModeRole = Qt::UserRole + 1;

// The title's share of the file name is the maximum less the extension's length, so that the name
// still fits once the extension is added to it.
std::string safeFileNameForDevoir(const std::string &title)
{
    return safeFileName(title, MaximumFileNameCharacters - static_cast<int>(DevoirExtension.size()));
}

} // namespace

// The editors are built before the final refreshList, and the dialog opens with no part, so the
// stack stays on its first page until a part is added or a devoir is set.
DevoirDialog::DevoirDialog(std::function<void(const DevoirPart &)> preview, QWidget *parent)
    : QDialog(parent), m_preview(std::move(preview))
{
    setObjectName(QStringLiteral("devoirDialog"));
    setWindowTitle(QStringLiteral("Créer un devoir"));
    auto *layout = new QVBoxLayout(this);
    auto *head = new QFormLayout;
    titleEdit = new QLineEdit(this);
    titleEdit->setObjectName(QStringLiteral("titleEdit"));
    titleEdit->setMaxLength(MaximumTitleCharacters);
    teacherEdit = new QLineEdit(this);
    teacherEdit->setObjectName(QStringLiteral("teacherEdit"));
    teacherEdit->setMaxLength(MaximumTitleCharacters);
    dueEdit = new QLineEdit(this);
    dueEdit->setObjectName(QStringLiteral("dueEdit"));
    dueEdit->setPlaceholderText(QStringLiteral("AAAA-MM-JJ"));
    dueEdit->setMaxLength(10);
    head->addRow(QStringLiteral("Titre :"), titleEdit);
    head->addRow(QStringLiteral("Professeur :"), teacherEdit);
    head->addRow(QStringLiteral("À rendre le :"), dueEdit);
    layout->addLayout(head);

    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    partsList = new QListWidget(this);
    partsList->setObjectName(QStringLiteral("partsList"));
    left->addWidget(partsList, 1);
    const auto button = [this](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // Push buttons in a QDialog are auto-default: without this, Enter in the title field would
        // press one of them, and could add a part or open a file chooser.
        b->setAutoDefault(false);
        return b;
    };
    auto *addChords = button(QStringLiteral("+ Accords"), QStringLiteral("addChords"));
    auto *addProgressions = button(QStringLiteral("+ Enchaînements"), QStringLiteral("addProgressions"));
    auto *addDictation = button(QStringLiteral("+ Dictée"), QStringLiteral("addDictation"));
    auto *remove = button(QStringLiteral("Supprimer"), QStringLiteral("removePart"));
    auto *up = button(QStringLiteral("Monter"), QStringLiteral("partUp"));
    auto *down = button(QStringLiteral("Descendre"), QStringLiteral("partDown"));
    for (QPushButton *b : {addChords, addProgressions, addDictation, remove, up, down})
        left->addWidget(b);
    middle->addLayout(left, 1);
    editors = new QStackedWidget(this);
    editors->setObjectName(QStringLiteral("partEditors"));
    // The order in which pages are added fixes their indexes, which showPart uses as plain
    // numbers: 0 is this label, 1 the chords editor, 2 the editor shared by progressions and
    // dictations.
    editors->addWidget(new QLabel(QStringLiteral("Ajoutez une partie."), editors));
    buildChordsEditor();
    buildProgressionsEditor();
    middle->addWidget(editors, 2);
    layout->addLayout(middle, 1);

    messageLabel = new QLabel(this);
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    messageLabel->setTextFormat(Qt::PlainText); // it quotes a file's words and names
    messageLabel->setWordWrap(true);
    layout->addWidget(messageLabel);
    auto *buttons = new QHBoxLayout;
    openButton = button(QStringLiteral("Ouvrir…"), QStringLiteral("openButton"));
    previewButton = button(QStringLiteral("Aperçu"), QStringLiteral("previewButton"));
    previewButton->setVisible(static_cast<bool>(m_preview));
    saveButton = button(QStringLiteral("Enregistrer…"), QStringLiteral("saveButton"));
    auto *close = button(QStringLiteral("Fermer"), QStringLiteral("closeButton"));
    buttons->addWidget(openButton);
    buttons->addStretch();
    buttons->addWidget(previewButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(addChords, &QPushButton::clicked, this, [this] { addPart(PartKind::Chords); });
    connect(addProgressions, &QPushButton::clicked, this, [this] { addPart(PartKind::Progressions); });
    connect(addDictation, &QPushButton::clicked, this, [this] { addPart(PartKind::Dictation); });
    connect(remove, &QPushButton::clicked, this, [this] { removePart(); });
    connect(up, &QPushButton::clicked, this, [this] { movePart(-1); });
    connect(down, &QPushButton::clicked, this, [this] { movePart(1); });
    // Rewriting the list clears it and selects a row again, which emits this signal too. Without
    // the test, the clearing would call selectPart(-1) and lose the selection.
    connect(partsList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing)
            selectPart(row);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(previewButton, &QPushButton::clicked, this, [this] {
        // The preview gets a copy whose count is 1, so a part of 10 questions is previewed with
        // one and keeps its 10 in the devoir.
        if (DevoirPart *part = current(); part && m_preview) {
            DevoirPart one = *part;
            one.count = 1;
            m_preview(one);
        }
    });
    connect(saveButton, &QPushButton::clicked, this, [this] {
        // A title that is blank once trimmed proposes the name "devoir"; otherwise the title is
        // turned into a usable file name, leaving the title itself as typed.
        const QString name = titleEdit->text().trimmed().isEmpty()
                                 ? QStringLiteral("devoir")
                                 : QString::fromStdString(safeFileNameForDevoir(titleEdit->text().toStdString()));
        const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer le devoir"),
                                                          QDir::home().filePath(name + QStringLiteral(".accords")),
                                                          QStringLiteral("Devoirs d'Accords (*.accords)"));
        // An empty name means the chooser was cancelled: nothing is written and the last message
        // stays.
        if (file.isEmpty())
            return;
        const QString error = saveTo(file);
        messageLabel->setText(error.isEmpty() ? QStringLiteral("Devoir enregistré : %1").arg(file) : error);
    });
    connect(openButton, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Ouvrir un devoir"), QDir::homePath(),
                                                          QStringLiteral("Devoirs d'Accords (*.accords)"));
        if (file.isEmpty())
            return;
        const QString error = openFrom(file);
        // On success this shows the reader's notes, or clears the message when there are none.
        messageLabel->setText(error);
    });
    refreshList();
    resize(760, 560);
}

// Fills the choices first and connects them last. A combo box emits currentIndexChanged when its
// first item arrives, and those early signals have nobody to reach.
void DevoirDialog::buildChordsEditor()
{
    auto *page = new QWidget(editors);
    auto *form = new QFormLayout(page);
    familyBox = new QComboBox(page);
    familyBox->setObjectName(QStringLiteral("familyBox"));
    // Each entry carries its category number as data, and the personal choice its own after them.
    // showPart and takeChords go by this data, so the order of entries can change without touching
    // them.
    for (int family = 1; family <= FamilyCount; ++family)
        familyBox->addItem(fromUtf8(familyWording(categoryOf(family)).menuText), family);
    familyBox->addItem(QStringLiteral("Choix des accords…"), PersonalCategory);
    chordSetButton = new QPushButton(QStringLiteral("Choisir les accords…"), page);
    chordSetButton->setObjectName(QStringLiteral("chordSetButton"));
    chordSetButton->setAutoDefault(false);
    widthBox = new QComboBox(page);
    widthBox->setObjectName(QStringLiteral("widthBox"));
    for (const VoicingWidth width : {VoicingWidth::Close, VoicingWidth::Medium, VoicingWidth::Wide})
        widthBox->addItem(fromUtf8(voicingWidthWording(width).menuText), static_cast<int>(width));
    chordStyleBox = new QComboBox(page);
    chordStyleBox->setObjectName(QStringLiteral("chordStyleBox"));
    chordStyleBox->addItem(fromUtf8(playingStyleText(true)), true);
    chordStyleBox->addItem(fromUtf8(playingStyleText(false)), false);
    instrumentBox = new QSpinBox(page);
    instrumentBox->setObjectName(QStringLiteral("instrumentBox"));
    // General MIDI programs counted from 1, as part->program holds them; generalMidiName is given
    // the same number.
    instrumentBox->setRange(1, 128);
    instrumentName = new QLabel(page);
    auto *instrument = new QHBoxLayout;
    instrument->addWidget(instrumentBox);
    instrument->addWidget(instrumentName, 1);
    questionsBox = new QSpinBox(page);
    questionsBox->setObjectName(QStringLiteral("questionsBox"));
    questionsBox->setRange(1, MaximumPartCount);
    form->addRow(QStringLiteral("Accords :"), familyBox);
    form->addRow(QString(), chordSetButton);
    form->addRow(QStringLiteral("Positions :"), widthBox);
    form->addRow(QStringLiteral("Style :"), chordStyleBox);
    form->addRow(QStringLiteral("Timbre :"), instrument);
    form->addRow(QStringLiteral("Questions :"), questionsBox);
    editors->addWidget(page);

    const auto changed = [this] { takeChords(); };
    connect(familyBox, &QComboBox::currentIndexChanged, this, changed);
    connect(widthBox, &QComboBox::currentIndexChanged, this, changed);
    connect(chordStyleBox, &QComboBox::currentIndexChanged, this, changed);
    connect(instrumentBox, &QSpinBox::valueChanged, this, changed);
    connect(questionsBox, &QSpinBox::valueChanged, this, changed);
    connect(chordSetButton, &QPushButton::clicked, this, [this] {
        // The pointer leads into m_devoir.parts and is used again after exec(). It stays good
        // because the modal dialog keeps the user from adding or removing parts meanwhile.
        DevoirPart *part = current();
        if (!part)
            return;
        ChordSetDialog dialog(part->series.chordSet, part->series.chordTypeCount(), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        part->series.chordSet = dialog.chosen();
        part->series.category = Category::Personal;
        // One question for each chosen type to start with: 5 types give 5 questions. The number
        // can still be changed in questionsBox afterwards.
        part->count = static_cast<int>(part->series.chordSet.size());
        // The part was changed directly here, not through the widgets, so the editor must be
        // filled again to show the personal category and the new count.
        showPart();
        refreshList();
    });
}

// One page serves both progressions and dictations; the kinds differ here by the hearings box,
// which showPart enables for a dictation.
void DevoirDialog::buildProgressionsEditor()
{
    auto *page = new QWidget(editors);
    auto *form = new QFormLayout(page);
    levelBox = new QComboBox(page);
    levelBox->setObjectName(QStringLiteral("levelBox"));
    // Levels must be added in order from 1 without gaps: showPart selects index level - 1 and
    // takeProgressions reads index + 1, so level 3 is index 2 in both directions.
    for (int level = 1; level <= ProgressionLevels; ++level)
        levelBox->addItem(QStringLiteral("Niveau %1").arg(level), level);
    modesBox = new QComboBox(page);
    modesBox->setObjectName(QStringLiteral("modesBox"));
    modesBox->addItem(QStringLiteral("Majeur"), static_cast<int>(ModeChoice::Major));
    modesBox->addItem(QStringLiteral("Mineur"), static_cast<int>(ModeChoice::Minor));
    modesBox->addItem(QStringLiteral("Majeur et mineur"), static_cast<int>(ModeChoice::Both));
    formulasList = new QListWidget(page);
    formulasList->setObjectName(QStringLiteral("formulasList"));
    formulasList->setToolTip(QStringLiteral("Aucune cochée : toutes les formules du niveau"));
    keysList = new QListWidget(page);
    keysList->setObjectName(QStringLiteral("keysList"));
    keysList->setToolTip(QStringLiteral("Aucune cochée : les douze tonalités des modes choisis"));
    // Twelve major keys, then twelve minor ones. Tonic and mode are stored on each item, so
    // reading a key back does not depend on its row or its displayed name.
    for (const Mode mode : {Mode::Major, Mode::Minor}) {
        for (int tonic = 0; tonic < 12; ++tonic) {
            auto *item = new QListWidgetItem(QString::fromStdString(keyName({tonic, mode})), keysList);
            // Leaving out Qt::ItemIsSelectable makes a row a checkbox and nothing more: a
            // highlighted row would have no meaning here.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            item->setData(TonicRole, tonic);
            item->setData(ModeRole, static_cast<int>(mode));
        }
    }
    tempoBox = new QSpinBox(page);
    tempoBox->setObjectName(QStringLiteral("tempoBox"));
    tempoBox->setRange(SlowestTempo, FastestTempo);
    progressionStyleBox = new QComboBox(page);
    progressionStyleBox->setObjectName(QStringLiteral("progressionStyleBox"));
    progressionStyleBox->addItem(QStringLiteral("Accords plaqués"), false);
    progressionStyleBox->addItem(QStringLiteral("Accords arpégés"), true);
    hearingsBox = new QComboBox(page);
    hearingsBox->setObjectName(QStringLiteral("hearingsBox"));
    // A limit of 0 stands for no limit and is shown in words; the number itself is kept as the
    // item's data.
    for (const int limit : HearingLimits)
        hearingsBox->addItem(limit == 0 ? QStringLiteral("Illimitées") : QString::number(limit), limit);
    countBox = new QSpinBox(page);
    countBox->setObjectName(QStringLiteral("countBox"));
    countBox->setRange(1, MaximumPartCount);
    form->addRow(QStringLiteral("Niveau :"), levelBox);
    form->addRow(QStringLiteral("Modes :"), modesBox);
    form->addRow(QStringLiteral("Formules :"), formulasList);
    form->addRow(QStringLiteral("Tonalités :"), keysList);
    form->addRow(QStringLiteral("Tempo :"), tempoBox);
    form->addRow(QStringLiteral("Style :"), progressionStyleBox);
    form->addRow(QStringLiteral("Écoutes :"), hearingsBox);
    form->addRow(QStringLiteral("Nombre :"), countBox);
    editors->addWidget(page);

    const auto changed = [this] { takeProgressions(); };
    // takeProgressions must come first: fillFormulas reads the level from the part, not from the
    // box, and would otherwise list the formulas of the former level.
    connect(levelBox, &QComboBox::currentIndexChanged, this, [this] {
        takeProgressions();
        fillFormulas();
    });
    // Same order as for the level. Going from major to minor drops the checked major formulas from
    // the part, then lists the minor ones.
    connect(modesBox, &QComboBox::currentIndexChanged, this, [this] {
        takeProgressions();
        fillFormulas();
    });
    connect(formulasList, &QListWidget::itemChanged, this, changed);
    connect(keysList, &QListWidget::itemChanged, this, changed);
    connect(tempoBox, &QSpinBox::valueChanged, this, changed);
    connect(progressionStyleBox, &QComboBox::currentIndexChanged, this, changed);
    connect(hearingsBox, &QComboBox::currentIndexChanged, this, changed);
    connect(countBox, &QSpinBox::valueChanged, this, changed);
}

// The returned pointer leads into the vector of parts: adding or erasing a part makes it invalid,
// so ask again after such a change rather than keep it.
DevoirPart *DevoirDialog::current()
{
    if (m_current < 0 || m_current >= static_cast<int>(m_devoir.parts.size()))
        return nullptr;
    return &m_devoir.parts[static_cast<std::size_t>(m_current)];
}

// Replaces the whole devoir and selects its first part, or none when it has no part. The list's
// own selection signal is silenced during refreshList, which is why showPart is called explicitly
// here and in the other methods that change the selection.
void DevoirDialog::setDevoir(const Devoir &devoir)
{
    m_devoir = devoir;
    titleEdit->setText(QString::fromStdString(devoir.title));
    teacherEdit->setText(QString::fromStdString(devoir.teacher));
    dueEdit->setText(QString::fromStdString(devoir.due));
    m_current = devoir.parts.empty() ? -1 : 0;
    refreshList();
    showPart();
}

void DevoirDialog::addPart(PartKind kind)
{
    DevoirPart part;
    part.kind = kind;
    // The default count depends on the part it is given, so the kind has to be set before.
    part.count = defaultPartCount(part);
    m_devoir.parts.push_back(part);
    m_current = static_cast<int>(m_devoir.parts.size()) - 1;
    refreshList();
    showPart();
}

void DevoirDialog::removePart()
{
    if (!current())
        return;
    m_devoir.parts.erase(m_devoir.parts.begin() + m_current);
    // Keeps the same row, which now holds the following part, or steps back when the last was
    // removed. Removing index 2 of 3 parts gives min(2, 1) = 1; removing a lone part gives min(0,
    // -1) = -1, and showPart then shows the empty page.
    m_current = std::min(m_current, static_cast<int>(m_devoir.parts.size()) - 1);
    refreshList();
    showPart();
}

// Swaps the part with its neighbour, delta being -1 for up and 1 for down; at either end nothing
// happens. The selection follows the moved part, so its editor already shows the right values and
// only the list is rewritten.
void DevoirDialog::movePart(int delta)
{
    const int to = m_current + delta;
    // The test of current() matters with nothing selected: -1 + 1 gives 0, a valid index, and the
    // swap would then read part -1.
    if (!current() || to < 0 || to >= static_cast<int>(m_devoir.parts.size()))
        return;
    std::swap(m_devoir.parts[static_cast<std::size_t>(m_current)], m_devoir.parts[static_cast<std::size_t>(to)]);
    m_current = to;
    refreshList();
}

void DevoirDialog::selectPart(int index)
{
    m_current = index;
    showPart();
}

// Rebuilds every row, since a removal or a move changes the numbers and an edit can change a
// description. It ends with m_showing false whatever it was before, so it must not be called in
// the middle of filling an editor.
void DevoirDialog::refreshList()
{
    m_showing = true;
    partsList->clear();
    for (std::size_t i = 0; i < m_devoir.parts.size(); ++i) {
        const DevoirPart &part = m_devoir.parts[i];
        // Rows count from 1. The last two texts go in through a single arg call, so a percent sign
        // followed by a digit in one of them is not taken for a place to fill.
        partsList->addItem(QStringLiteral("%1. %2 — %3").arg(i + 1).arg(fromUtf8(partKindTitle(part.kind)), partDescription(part)));
    }
    partsList->setCurrentRow(m_current);
    m_showing = false;
}

// Lists the formulas allowed by the part's level and modes and checks those the part has chosen.
// When none is checked, the part's list is empty, which stands for all the formulas of the level.
void DevoirDialog::fillFormulas()
{
    const DevoirPart *part = current();
    if (!part || part->kind == PartKind::Chords)
        return;
    // The former value is restored rather than false, because showPart calls this halfway through
    // its own filling. With false, the next setValue on the tempo would run takeProgressions and
    // overwrite the part with values of the part shown before.
    const bool wasShowing = m_showing;
    m_showing = true;
    formulasList->clear();
    for (const int formula : formulasFor(part->progression.level, part->progression.modes)) {
        auto *item = new QListWidgetItem(QStringLiteral("%1 (niveau %2)")
                                             .arg(QString::fromStdString(formulaText(formula)))
                                             .arg(progressionFormulas()[static_cast<std::size_t>(formula)].level),
                                         formulasList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        const bool chosen = std::find(part->formulas.begin(), part->formulas.end(), formula) != part->formulas.end();
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
        // The item keeps the formula's index in progressionFormulas(), by which takeProgressions
        // finds its level and mode again.
        item->setData(FormulaRole, formula);
    }
    m_showing = wasShowing;
}

// Fills the editor of the selected part's kind. All the filling happens under m_showing: the first
// widget changed would otherwise make the take methods copy the whole editor, still half filled
// with another part's values, into this one.
void DevoirDialog::showPart()
{
    const DevoirPart *part = current();
    m_showing = true;
    if (!part) {
        editors->setCurrentIndex(0);
    } else if (part->kind == PartKind::Chords) {
        editors->setCurrentIndex(1);
        familyBox->setCurrentIndex(familyBox->findData(categoryNumber(part->series.category)));
        chordSetButton->setEnabled(true);
        widthBox->setCurrentIndex(widthBox->findData(static_cast<int>(part->series.width)));
        chordStyleBox->setCurrentIndex(chordStyleBox->findData(part->series.arpeggiated()));
        instrumentBox->setValue(part->program);
        // Set by hand, since takeChords, which follows the spin box for the user's edits, returns
        // at once while m_showing is true.
        instrumentName->setText(fromUtf8(generalMidiName(part->program)));
        questionsBox->setValue(part->count);
    } else {
        editors->setCurrentIndex(2);
        levelBox->setCurrentIndex(part->progression.level - 1);
        modesBox->setCurrentIndex(modesBox->findData(static_cast<int>(part->progression.modes)));
        // Goes through all 24 rows, unchecking as well as checking, because the list is shared by
        // the parts and still bears the marks of the one shown before.
        for (int i = 0; i < keysList->count(); ++i) {
            QListWidgetItem *item = keysList->item(i);
            const Key key{item->data(TonicRole).toInt(), static_cast<Mode>(item->data(ModeRole).toInt())};
            const bool chosen = std::find(part->keys.begin(), part->keys.end(), key) != part->keys.end();
            item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
        }
        fillFormulas();
        tempoBox->setValue(part->progression.tempo);
        progressionStyleBox->setCurrentIndex(progressionStyleBox->findData(part->progression.arpeggiated));
        hearingsBox->setCurrentIndex(hearingsBox->findData(part->hearingLimit));
        hearingsBox->setEnabled(part->kind == PartKind::Dictation);
        countBox->setValue(part->count);
    }
    previewButton->setEnabled(part != nullptr);
    m_showing = false;
}

// Copies the whole chords editor into the part, whichever widget changed. The kind is tested too,
// so that values of this page never reach a progression or a dictation.
void DevoirDialog::takeChords()
{
    DevoirPart *part = current();
    if (m_showing || !part || part->kind != PartKind::Chords)
        return;
    const int category = familyBox->currentData().toInt();
    // Choosing the personal entry without a large enough set would leave the part with too few
    // types, so types 1 and 2 serve until the chord-set dialog gives others.
    if (category == PersonalCategory && part->series.chordSet.size() < static_cast<std::size_t>(MinimumChordSet)) {
        // A personal set needs its types: the chord-set dialog chooses them.
        part->series.chordSet = {1, 2};
    }
    // A family needs no set of its own, and the personal one is forgotten: after a set of 5 types,
    // choosing a family and then the personal entry again starts from types 1 and 2.
    if (category != PersonalCategory)
        part->series.chordSet.clear();
    part->series.category = categoryOf(category);
    part->series.width = static_cast<VoicingWidth>(widthBox->currentData().toInt());
    part->series.style = playingStyleOf(chordStyleBox->currentData().toBool());
    part->program = instrumentBox->value();
    instrumentName->setText(fromUtf8(generalMidiName(part->program)));
    part->count = questionsBox->value();
    refreshList();
}

// Copies the whole shared editor into the part. Formulas and keys are emptied and rebuilt from the
// checkboxes, so unchecking an item is enough to remove it.
void DevoirDialog::takeProgressions()
{
    DevoirPart *part = current();
    if (m_showing || !part || part->kind == PartKind::Chords)
        return;
    part->progression.level = levelBox->currentIndex() + 1;
    part->progression.modes = static_cast<ModeChoice>(modesBox->currentData().toInt());
    part->formulas.clear();
    for (int i = 0; i < formulasList->count(); ++i) {
        const QListWidgetItem *item = formulasList->item(i);
        const int formula = item->data(FormulaRole).toInt();
        const ProgressionFormula &f = progressionFormulas()[static_cast<std::size_t>(formula)];
        // After a change of level or modes the list still shows the former choice, so checked
        // formulas that no longer belong are left out here. A level 3 formula goes when the level
        // falls to 2. For the mode, minor chosen with a major formula compares false with true and
        // fails; minor with a minor formula compares false with false and passes.
        const bool fits = f.level <= part->progression.level
                          && (part->progression.modes == ModeChoice::Both
                              || (part->progression.modes == ModeChoice::Major) == (f.mode == Mode::Major));
        if (item->checkState() == Qt::Checked && fits)
            part->formulas.push_back(formula);
    }
    // The part keeps its formulas in ascending index, whatever the order in which the list shows
    // them.
    std::sort(part->formulas.begin(), part->formulas.end());
    part->keys.clear();
    for (int i = 0; i < keysList->count(); ++i) {
        const QListWidgetItem *item = keysList->item(i);
        if (item->checkState() == Qt::Checked)
            part->keys.push_back({item->data(TonicRole).toInt(), static_cast<Mode>(item->data(ModeRole).toInt())});
    }
    part->progression.tempo = tempoBox->value();
    part->progression.arpeggiated = progressionStyleBox->currentData().toBool();
    part->hearingLimit = hearingsBox->currentData().toInt();
    part->count = countBox->value();
    refreshList();
}

// Text typed in the title, teacher and due fields reaches m_devoir here and not while typing, so
// devoir() does not show it before a save. The fields are copied even if the save then fails.
QString DevoirDialog::saveTo(const QString &file)
{
    m_devoir.title = titleEdit->text().trimmed().toStdString();
    m_devoir.teacher = teacherEdit->text().trimmed().toStdString();
    m_devoir.due = dueEdit->text().trimmed().toStdString();
    // Written, then read back as a student's Accords will read it: what it would refuse is
    // said here, before the file goes to the class.
    const std::string text = devoirText(m_devoir);
    // The reading serves as a test: its devoir is dropped and m_devoir stays as edited. A refusal
    // returns before the disk is touched, so an existing file of that name is kept.
    const DevoirReading reading = readDevoir(text);
    if (!reading.devoir)
        return QStringLiteral("Ce devoir ne peut pas être enregistré : %1").arg(QString::fromStdString(reading.error));
    // Writes the same text that was just read back, not a second rendering of the devoir.
    const std::string error = writeFileAtomically(std::filesystem::path(file.toStdString()), text);
    if (!error.empty())
        return QString::fromStdString(error);
    return {};
}

// A failed reading returns before setDevoir, so the devoir being edited is kept. After a
// successful one, the text returned holds the reader's notes, one to a line: a text that is not
// empty does not by itself mean failure.
QString DevoirDialog::openFrom(const QString &file)
{
    const DevoirFileReading reading = readDevoirFile(std::filesystem::path(file.toStdString()));
    if (!reading.devoir)
        return QString::fromStdString(reading.error);
    setDevoir(*reading.devoir);
    QStringList notes;
    for (const std::string &note : reading.notes)
        notes << QString::fromStdString(note);
    return notes.join(QLatin1Char('\n'));
}

} // namespace accords
