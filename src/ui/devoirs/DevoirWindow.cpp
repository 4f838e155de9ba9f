// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/devoirs/DevoirWindow.h"

#include "base/DecimalText.h"
#include "theory/InstrumentNames.h"
#include "theory/progression/ProgressionFormulas.h"
#include "ui/devoirs/CopieReport.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTextDocument>
#include <QVBoxLayout>

namespace accords {

namespace {

// Lists the parts of a devoir and takes the student through them one at a time. start() opens the
// copy on its first run, asks nextPart() where the copy stands and hands that part to the runner
// with two callbacks. The first leads to partChanged(), which saves the copy after each report;
// the second clears m_running so that another part can start. refresh() redraws the list, the name
// field and the buttons from the copy, m_opened and m_running, so those flags are set before it is
// called. Printing works from the same copy.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// An empty key list means no restriction, so the modes are named instead: with no keys and
// ModeChoice::Minor the text is "tonalités mineures". Otherwise the chosen keys are joined in the
// order the part holds them.
QString keysText(const DevoirPart &part)
{
    if (part.keys.empty()) {
        switch (part.progression.modes) {
        case ModeChoice::Major: return QStringLiteral("tonalités majeures");
        case ModeChoice::Minor: return QStringLiteral("tonalités mineures");
        case ModeChoice::Both: return QStringLiteral("tonalités majeures et mineures");
        }
    }
    QStringList names;
    for (const Key &key : part.keys)
        names << QString::fromStdString(keyName(key));
    return names.join(QStringLiteral(", "));
}

// Both the constructor, which reads the last name, and start(), which stores it, use this entry.
const QString StudentKey = QStringLiteral("devoirs/student");

// "1 question", "8 questions"
QString counted(std::size_t n, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

} // namespace

// Collects the wording piece by piece and joins it with commas, so a piece added here needs no
// separator of its own. The fields read depend on the kind: a Chords part is described from series
// and program, the two other kinds from progression, formulas and keys.
QString partDescription(const DevoirPart &part)
{
    QStringList words;
    switch (part.kind) {
    case PartKind::Chords:
        if (part.series.category == Category::Personal)
            words << QStringLiteral("Choix personnel de %1 accords").arg(part.series.chordSet.size());
        else
            words << fromUtf8(familyWording(part.series.category).menuText);
        // Width and playing style are put in lower case because they follow other words in the
        // sentence; the instrument's name keeps its capitals.
        words << fromUtf8(voicingWidthWording(part.series.width).menuText).toLower()
              << fromUtf8(playingStyleText(part.series.arpeggiated())).toLower() << fromUtf8(generalMidiName(part.program))
              << counted(static_cast<std::size_t>(part.count), QStringLiteral("question"), QStringLiteral("questions"));
        break;
    case PartKind::Progressions:
    case PartKind::Dictation:
        words << QStringLiteral("niveau %1").arg(part.progression.level);
        // An empty formula list stands for all those of the level. With three formulas the text is
        // "3 formules", with one it is "1 formule".
        words << (part.formulas.empty() ? QStringLiteral("toutes les formules du niveau")
                                        : counted(part.formulas.size(), QStringLiteral("formule"), QStringLiteral("formules")));
        words << keysText(part) << QStringLiteral("tempo %1").arg(part.progression.tempo)
              << (part.progression.arpeggiated ? QStringLiteral("arpégés") : QStringLiteral("plaqués"));
        if (part.kind == PartKind::Dictation) {
            // A hearing limit of 0 means no limit, so it gets words of its own rather than a
            // number.
            words << (part.hearingLimit == 0 ? QStringLiteral("écoutes illimitées")
                                             : QStringLiteral("%1 écoutes").arg(part.hearingLimit));
            words << counted(static_cast<std::size_t>(part.count), QStringLiteral("dictée"), QStringLiteral("dictées"));
        } else {
            words << counted(static_cast<std::size_t>(part.count), QStringLiteral("enchaînement"), QStringLiteral("enchaînements"));
        }
        break;
    }
    return words.join(QStringLiteral(", "));
}

DevoirWindow::DevoirWindow(DevoirSession &session, DevoirPartRunner &runner, char decimalSeparator, QString settingsPath,
                           std::vector<std::string> notes, QWidget *parent)
    : QWidget(parent), m_session(session), m_runner(runner), m_decimalSeparator(decimalSeparator),
      m_settingsPath(std::move(settingsPath))
{
    setObjectName(QStringLiteral("devoirWindow"));
    const Devoir &devoir = session.devoir();
    setWindowTitle(QStringLiteral("Devoir — %1").arg(QString::fromStdString(devoir.title)));
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("devoirTitle"));
    m_title->setWordWrap(true);
    // The label receives markup, so the title is escaped: a "<" typed in it shows as a character
    // instead of opening a tag.
    QString title = QStringLiteral("<b>%1</b>").arg(QString::fromStdString(devoir.title).toHtmlEscaped());
    if (!devoir.teacher.empty())
        title += QStringLiteral("<br>Professeur : %1").arg(QString::fromStdString(devoir.teacher).toHtmlEscaped());
    if (!devoir.due.empty())
        title += QStringLiteral("<br>À rendre le %1").arg(QString::fromStdString(devoir.due));
    m_title->setText(title);
    layout->addWidget(m_title);
    m_notes = new QLabel(this);
    m_notes->setObjectName(QStringLiteral("devoirNotes"));
    m_notes->setTextFormat(Qt::PlainText); // they quote the file's own words: never markup
    m_notes->setWordWrap(true);
    QStringList noteLines;
    for (const std::string &note : notes)
        noteLines << QString::fromStdString(note);
    m_notes->setText(noteLines.join(QLatin1Char('\n')));
    m_notes->setVisible(!noteLines.isEmpty());
    layout->addWidget(m_notes);

    auto *form = new QFormLayout;
    m_student = new QLineEdit(this);
    m_student->setObjectName(QStringLiteral("studentName"));
    m_student->setMaxLength(MaximumTitleCharacters);
    // The name is filled in before textChanged is connected, so it triggers no refresh; the call
    // at the end of the constructor takes it into account.
    if (!m_settingsPath.isEmpty())
        m_student->setText(QSettings(m_settingsPath, QSettings::IniFormat).value(StudentKey).toString());
    form->addRow(QStringLiteral("Votre nom :"), m_student);
    layout->addLayout(form);

    m_parts = new QListWidget(this);
    m_parts->setObjectName(QStringLiteral("partsList"));
    m_parts->setWordWrap(true);
    layout->addWidget(m_parts, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("devoirStatus"));
    m_status->setTextFormat(Qt::PlainText); // a student's name, a path
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    auto *buttons = new QHBoxLayout;
    m_print = new QPushButton(QStringLiteral("Imprimer…"), this);
    m_print->setObjectName(QStringLiteral("printButton"));
    m_start = new QPushButton(this);
    m_start->setObjectName(QStringLiteral("startButton"));
    m_start->setDefault(true);
    buttons->addWidget(m_print);
    buttons->addStretch();
    buttons->addWidget(m_start);
    layout->addLayout(buttons);
    connect(m_student, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_start, &QPushButton::clicked, this, [this] { start(); });
    // Enter after the name starts, as the default button of a dialog would.
    connect(m_student, &QLineEdit::returnPressed, this, [this] {
        // Pressing Enter does not go through the button, so its state is checked here: it also
        // covers a devoir already finished, which start() would otherwise look up again.
        if (m_start->isEnabled())
            start();
    });
    connect(m_print, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(
            this, QStringLiteral("Imprimer la copie"),
            QDir::home().filePath(QString::fromStdString(copieFileName(m_session.devoir().title, m_session.copie().student)) + QStringLiteral(".pdf")),
            QStringLiteral("Fichiers PDF (*.pdf)"));
        // An empty name means the file dialog was cancelled.
        if (file.isEmpty())
            return;
        if (const QString error = printTo(file); !error.isEmpty())
            QMessageBox::warning(this, windowTitle(), error);
    });
    // Gives the start button its first text and state; until this call it has no label.
    refresh();
    resize(560, 420);
}

// Closing the window already clears m_running, so this serves a window destroyed while a part
// still runs. The callbacks given to the runner capture this window and must not be called once it
// is gone.
DevoirWindow::~DevoirWindow()
{
    if (m_running)
        m_runner.stopPart();
}

// Rebuilds the whole list on each call, which suits its use after a keystroke, a saved answer or
// the end of a part. Before the copy is opened, copie is null: the lines show descriptions alone
// and the button offers part 1.
void DevoirWindow::refresh()
{
    const Devoir &devoir = m_session.devoir();
    const Copie *copie = m_opened ? &m_session.copie() : nullptr;
    const std::size_t next = copie ? nextPart(*copie) : 0;
    m_parts->clear();
    for (std::size_t i = 0; i < devoir.parts.size(); ++i) {
        const DevoirPart &part = devoir.parts[i];
        // The kind and the description go into one arg() call, so a "%" followed by a digit inside
        // the first is not taken for a placeholder by the second.
        QString line = QStringLiteral("%1. %2 — %3").arg(i + 1).arg(fromUtf8(partKindTitle(part.kind)), partDescription(part));
        if (copie) {
            const CopyPart &done = copie->parts[i];
            const PartSummary summary = summarize(done);
            // The order of the tests matters: a finished part shows its mark whatever else is
            // true, and the part now running shows "en cours" even if it already has answers.
            // "commencée" is left for a part with answers that is not running.
            if (done.finished)
                line += QStringLiteral(" — faite, note %1").arg(markText(summary.mark, m_decimalSeparator));
            else if (i == next && m_running)
                line += QStringLiteral(" — en cours");
            else if (summary.questions > 0)
                line += QStringLiteral(" — commencée");
        }
        m_parts->addItem(line);
    }
    const bool allDone = copie && next >= devoir.parts.size();
    // Once all parts are done, next equals the number of parts and would point past the end; with
    // 3 parts, index 3 is brought back to 2.
    const bool begun = copie && summarize(copie->parts[std::min(next, copie->parts.size() - 1)]).questions > 0;
    // The name is locked as soon as the copy is opened, since open() was given that name.
    m_student->setEnabled(!m_opened);
    m_print->setEnabled(m_opened);
    if (allDone)
        m_start->setText(QStringLiteral("Devoir terminé"));
    else
        m_start->setText(QStringLiteral("%1 la partie %2").arg(begun ? QStringLiteral("Reprendre") : QStringLiteral("Commencer")).arg(next + 1));
    // Starting needs a part left to do, none running and a name that is more than spaces. The
    // textChanged connection re-evaluates this as the student types.
    m_start->setEnabled(!allDone && !m_running && !m_student->text().trimmed().isEmpty());
}

// Repeats the checks behind the button's state because it is public and can be called without a
// click.
void DevoirWindow::start()
{
    if (m_running)
        return;
    const QString name = m_student->text().trimmed();
    if (name.isEmpty())
        return;
    // Runs for the first part alone. Later parts continue in the copy already open, and the stored
    // name is not written again.
    if (!m_opened) {
        if (!m_settingsPath.isEmpty()) {
            QSettings settings(m_settingsPath, QSettings::IniFormat);
            settings.setValue(StudentKey, name);
        }
        const std::string note = m_session.open(name.toStdString());
        m_opened = true;
        m_status->setText(QString::fromStdString(note));
    }
    const std::size_t next = nextPart(m_session.copie());
    // A copy opened with its parts already finished has nothing to run; the refresh shows "Devoir
    // terminé" and the marks.
    if (next >= m_session.devoir().parts.size()) {
        refresh();
        return;
    }
    // Set before refresh() and runPart(), so the list shows the part as running and the start
    // button is disabled before the exercise's window takes over.
    m_running = true;
    refresh();
    // The runner receives a reference to the part inside the session's copy, so what it records
    // there is what save() writes. The index is captured by value and stays that of this part,
    // whatever nextPart() would answer later.
    m_runner.runPart(
        m_session.devoir().parts[next], m_session.copie().parts[next],
        [this, next](bool finished) { partChanged(next, finished); },
        [this] {
            // Cleared before refresh(), which decides whether the start button is enabled; the
            // choice of focus just after depends on that result.
            m_running = false;
            refresh();
            // The next part is a key away (Space), or the copy's "Imprimer…" once all are done.
            (m_start->isEnabled() ? m_start : m_print)->setFocus();
            raise();
            activateWindow();
        });
}

void DevoirWindow::partChanged(std::size_t part, bool finished)
{
    // Saved at each report rather than at the end of the part, so an interrupted part keeps the
    // answers reported so far. A failed save changes the status text and leaves the part running.
    const std::string error = m_session.save();
    if (!error.empty())
        m_status->setText(QStringLiteral("La copie n'a pas pu être écrite : %1").arg(QString::fromStdString(error)));
    else if (finished)
        m_status->setText(QStringLiteral("Partie %1 terminée. Copie écrite : %2")
                              .arg(part + 1)
                              .arg(QString::fromStdString(m_session.path().string())));
    else
        m_status->setText(QStringLiteral("Copie écrite : %1").arg(QString::fromStdString(m_session.path().string())));
    refresh();
}

// Returns the text writePdf() gives back. The images are added to the document by the callback,
// from the same copy as the HTML.
QString DevoirWindow::printTo(const QString &file) const
{
    return writePdf(copieHtml(m_session.copie(), m_decimalSeparator), windowTitle(), file,
                    [this](QTextDocument &document) { addCopieImages(document, m_session.copie()); });
}

void DevoirWindow::closeEvent(QCloseEvent *event)
{
    // Cleared before the runner is stopped, so the destructor will not stop it a second time.
    m_running = false;
    m_runner.stopPart();
    QWidget::closeEvent(event);
}

} // namespace accords
