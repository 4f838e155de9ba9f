// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/devoirs/CopieReport.h"

#include "base/DecimalText.h"
#include "theory/AnswerGrid.h"
#include "theory/ChordTypeNames.h"
#include "theory/progression/FigureInKey.h"
#include "theory/progression/Key.h"
#include "theory/progression/ProgressionFormulas.h"
#include "theory/progression/StaffLayout.h"
#include "trainer/dictation/DictationNotes.h"
#include "ui/progressions/GrandStaffView.h"
#include "ui/trainer/pictures/AnswerGridPicture.h"

#include <QImage>
#include <QMarginsF>
#include <QPainter>
#include <QUrl>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <algorithm>

namespace accords {

namespace {

// Turns copies and class tables into HTML and draws the pictures that a copy's HTML refers to.
// copieHtml writes only image addresses, made of a kind, a part index and an item index, while
// addCopieImages draws the pictures and registers them under the same addresses, so the two must
// number parts and items alike. writePdf brings them together: it lets the caller load images into
// a new document, sets the HTML and prints it to a file. Names and titles read from a copy are
// escaped before they enter the HTML.
QString text(const std::string &s)
{
    return QString::fromStdString(s).toHtmlEscaped();
}

// Divides as double to keep the tenths: 2340 ms gives 2.34 and is shown as "2,3 s" with a comma,
// where whole division would give 2.
QString seconds(long long ms, char separator)
{
    return QString::fromStdString(decimalText(static_cast<double>(ms) / 1000.0, 1, separator)) + QStringLiteral(" s");
}

// Only 1 to 40 are looked up; any other value, such as 0, shows a dash. Callers pass grid cells as
// well as chord types, since a cell's number is compared directly with the type asked.
QString chordName(int type)
{
    return type >= 1 && type <= 40 ? text(chordTypeShortName(type)) : QStringLiteral("—");
}

QString pairName(int degree, int type)
{
    return QString::fromLatin1(degreeNumeral(degree)) + QStringLiteral(" ") + text(figureText(type));
}

// The mean is already in seconds and shown with two decimals, so it doesn't go through seconds(),
// which takes milliseconds and shows one.
QString summaryText(const PartSummary &s, char separator)
{
    return QStringLiteral("note %1, justes du premier coup %2 / %3, temps moyen %4")
        .arg(markText(s.mark, separator))
        .arg(s.rightFirst)
        .arg(s.questions)
        .arg(QString::fromStdString(decimalText(s.meanSeconds, 2, separator)) + QStringLiteral(" s"));
}

// 1 is right and 2 is given up; any other value, 0 included, reads as still open.
QString outcomeText(int outcome)
{
    return outcome == 1 ? QStringLiteral("juste") : outcome == 2 ? QStringLiteral("abandon") : QStringLiteral("ouvert");
}

// A pitch of 0 or less stands for no note and shows a dash; dictationStaff leaves such a note off
// the staff by the same test. The key is needed to name the pitch.
QString noteName(const Key &key, int pitch)
{
    return pitch > 0 ? text(frenchPitchName(key, pitch)) : QStringLiteral("—");
}

// A written value against the corrigé's: red when wrong.
QString against(const QString &written, bool right)
{
    // written goes into the span as it is, so it must already be fit for HTML, as the results of
    // chordName, pairName and noteName are.
    return right ? written : QStringLiteral("<span style=\"color:#b00000\">%1</span>").arg(written);
}

// The answer grids of an Accords part, so many a row, so wide on the page.
constexpr std::size_t GridsPerRow = 2;
constexpr int GridWidth = 300;

const QString TableStart = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");

} // namespace

// A missing mark shows a dash and not 0, which is a real mark. With a comma, 13.5 becomes "13,50 /
// 20". The class window uses this for its means too, so they read the same there and in the PDF.
QString markText(const std::optional<double> &mark, char decimalSeparator)
{
    if (!mark)
        return QStringLiteral("—");
    return QString::fromStdString(decimalText(*mark, 2, decimalSeparator)) + QStringLiteral(" / 20");
}

// Writes the parts in order: a heading and a summary, then the details that suit the part's kind.
// The HTML holds no pictures, so a document that shows it needs addCopieImages with the same copy
// first.
QString copieHtml(const Copie &copie, char separator)
{
    // The three texts go in by a single arg call. With chained calls, a "%2" inside a title would
    // be taken for the next marker.
    QString html = QStringLiteral("<h1>%1</h1><p>Copie de <b>%2</b>, écrite le %3.</p>")
                       .arg(text(copie.devoirTitle), text(copie.student), text(copie.written));
    for (std::size_t p = 0; p < copie.parts.size(); ++p) {
        const CopyPart &part = copie.parts[p];
        html += QStringLiteral("<h2>Partie %1 : %2%3</h2><p>%4</p>")
                    .arg(p + 1)
                    .arg(QString::fromUtf8(partKindTitle(part.kind).data(), static_cast<int>(partKindTitle(part.kind).size())))
                    .arg(part.finished ? QString() : QStringLiteral(" (pas terminée)"))
                    .arg(summaryText(summarize(part), separator));
        switch (part.kind) {
        case PartKind::Chords: {
            // Without questions the caption and the grids are left out, while the table of answers
            // below still comes with its headings.
            if (!part.questions.empty()) {
                html += QStringLiteral("<p>La case demandée en vidéo inverse, les appuis faux en rouge.</p>"
                                       "<table cellspacing=\"4\" cellpadding=\"0\">");
                for (std::size_t q = 0; q < part.questions.size(); ++q) {
                    if (q % GridsPerRow == 0)
                        html += QStringLiteral("<tr>");
                    // The address counts from 0 and the caption from 1: the fifth question of the
                    // first part is "grid:0:4" and reads "Question 5". addCopieImages must build
                    // the address in the same form.
                    html += QStringLiteral("<td align=\"center\"><img src=\"grid:%1:%2\" width=\"%3\"><br>Question %4</td>")
                                .arg(p)
                                .arg(q)
                                .arg(GridWidth)
                                .arg(q + 1);
                    // Closes the row when it is full or when the questions run out. With two a row
                    // and three questions, q = 1 closes the first row, and q = 2 opens the second
                    // and closes it at once.
                    if (q % GridsPerRow == GridsPerRow - 1 || q + 1 == part.questions.size())
                        html += QStringLiteral("</tr>");
                }
                html += QStringLiteral("</table>");
            }
            html += TableStart + QStringLiteral("<tr><th>Question</th><th>Demandé</th><th>Appuis</th><th>Issue</th><th>Temps</th></tr>");
            int n = 0;
            for (const ChordQuestionRecord &q : part.questions) {
                QStringList presses;
                for (const ChordPress &press : q.presses)
                    presses << against(chordName(press.cell), press.cell == q.asked) + QStringLiteral(" (") + seconds(press.ms, separator) + QStringLiteral(")");
                // The number goes in first and the texts together after it, so that nothing inside
                // a text can be taken for a marker.
                html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
                            .arg(++n)
                            .arg(chordName(q.asked), presses.join(QStringLiteral(", ")),
                                 q.givenUp ? QStringLiteral("abandon") : QStringLiteral("juste"), seconds(q.ms, separator));
            }
            html += QStringLiteral("</table>");
            break;
        }
        case PartKind::Progressions: {
            int n = 0;
            for (const ProgressionRecord &r : part.progressions) {
                html += QStringLiteral("<h3>Enchaînement %1 : %2, %3</h3>")
                            .arg(++n)
                            .arg(text(keyName(r.key)), text(formulaText(r.formula)));
                // n was raised for the heading, so n - 1 is the index from 0 under which
                // addCopieImages registers the staff.
                html += QStringLiteral("<p><img src=\"progression:%1:%2\" width=\"450\"></p>").arg(p).arg(n - 1);
                html += TableStart + QStringLiteral("<tr><th>Accord</th><th>Demandé</th><th>Appuis</th><th>Issue</th><th>Réflexion</th></tr>");
                int c = 0;
                for (const ProgressionChordRecord &chord : r.chords) {
                    QStringList presses;
                    for (const DegreeFigurePress &press : chord.presses) {
                        // Both the degree and the chord type must match; the right degree with
                        // another chord type is still shown in red.
                        const bool right = press.degree == chord.asked.degree && press.chordType == chord.asked.chordType;
                        presses << against(pairName(press.degree, press.chordType), right) + QStringLiteral(" (") + seconds(press.ms, separator) + QStringLiteral(")");
                    }
                    html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
                                .arg(++c)
                                .arg(pairName(chord.asked.degree, chord.asked.chordType), presses.join(QStringLiteral(", ")),
                                     outcomeText(chord.outcome), seconds(chord.ms, separator));
                }
                html += QStringLiteral("</table>");
            }
            break;
        }
        case PartKind::Dictation: {
            int n = 0;
            for (const DictationRecord &d : part.dictations) {
                html += QStringLiteral("<h3>Dictée %1 : %2, %3</h3><p>Écoutes : %4%5, note %6, temps %7</p>")
                            .arg(++n)
                            .arg(text(keyName(d.key)), text(formulaText(d.formula)))
                            .arg(d.hearings)
                            .arg(d.givenUp ? QStringLiteral(" (abandonnée)") : QString())
                            .arg(markText(d.mark, separator), seconds(d.ms, separator));
                html += QStringLiteral("<p><img src=\"staff:%1:%2\" width=\"450\"></p>").arg(p).arg(n - 1);
                html += TableStart + QStringLiteral("<tr><th>Mesure</th><th>Basse (corrigé)</th><th>Basse (écrite)</th>"
                                                    "<th>Soprano (corrigé)</th><th>Soprano (écrit)</th>"
                                                    "<th>Chiffrage (corrigé)</th><th>Chiffrage (écrit)</th></tr>");
                // The corrigé sets the number of rows, so a measure written beyond its end isn't
                // listed.
                for (std::size_t m = 0; m < d.corrige.size(); ++m) {
                    const DictationChord &want = d.corrige[m];
                    // A measure the student didn't reach is compared as a default DictationChord
                    // instead of being read past the end: with two written out of four, this
                    // happens for m = 2 and m = 3.
                    const DictationChord got = m < d.written.size() ? d.written[m] : DictationChord{};
                    html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td><td>%7</td></tr>")
                                .arg(m + 1)
                                .arg(noteName(d.key, want.bass), against(noteName(d.key, got.bass), got.bass == want.bass),
                                     noteName(d.key, want.soprano),
                                     against(noteName(d.key, got.soprano), got.soprano == want.soprano),
                                     chordName(want.figure), against(chordName(got.figure), got.figure == want.figure));
                }
                html += QStringLiteral("</table>");
            }
            break;
        }
        }
    }
    return html;
}

// Rows come in the table's own order, with the class's means as the last row. The headings come
// from partKinds, so row.parts and partMeans need one entry for each kind, or the columns shift.
QString classHtml(const ClassTable &table, char separator)
{
    QString html = QStringLiteral("<h1>%1</h1><p>%2 copies lues.</p>").arg(text(table.devoirTitle)).arg(table.rows.size());
    html += TableStart + QStringLiteral("<tr><th>Élève</th>");
    for (std::size_t i = 0; i < table.partKinds.size(); ++i) {
        const auto title = partKindTitle(table.partKinds[i]);
        html += QStringLiteral("<th>%1. %2</th>").arg(i + 1).arg(QString::fromUtf8(title.data(), static_cast<int>(title.size())));
    }
    html += QStringLiteral("<th>Moyenne</th></tr>");
    for (const ClassRow &row : table.rows) {
        html += QStringLiteral("<tr><td>%1</td>").arg(text(row.student));
        for (const PartSummary &s : row.parts)
            html += QStringLiteral("<td>%1<br>%2 / %3, %4 s</td>")
                        .arg(markText(s.mark, separator))
                        .arg(s.rightFirst)
                        .arg(s.questions)
                        .arg(QString::fromStdString(decimalText(s.meanSeconds, 2, separator)));
        html += QStringLiteral("<td>%1</td></tr>").arg(markText(row.mark, separator));
    }
    html += QStringLiteral("<tr><td><b>Moyenne de la classe</b></td>");
    for (const auto &mean : table.partMeans)
        html += QStringLiteral("<td><b>%1</b></td>").arg(markText(mean, separator));
    html += QStringLiteral("<td><b>%1</b></td></tr></table>").arg(markText(table.classMean, separator));
    // The heading and list appear only if a copy was set apart. The number of other files, which
    // the window adds to its list, isn't printed.
    if (!table.setAside.empty()) {
        html += QStringLiteral("<h2>Copies mises à part</h2><ul>");
        for (const SetAsideCopy &s : table.setAside)
            html += QStringLiteral("<li>%1 : %2</li>").arg(text(s.fileName), text(s.reason));
        html += QStringLiteral("</ul>");
    }
    return html;
}

// Draws what the student wrote, one measure for each of the corrigé's, with marks for right and
// wrong and the expected value beside an error.
QImage dictationStaff(const DictationRecord &d)
{
    const auto &library = progressionFormulas();
    // The index is checked at both ends before it is used. An unknown formula gives an empty list,
    // and the measures then fall back on degree 1 below.
    const std::vector<ChordInKey> chords = d.formula >= 0 && static_cast<std::size_t>(d.formula) < library.size()
                                               ? library[static_cast<std::size_t>(d.formula)].chords
                                               : std::vector<ChordInKey>{};
    std::vector<StaffMeasure> measures;
    for (std::size_t m = 0; m < d.corrige.size(); ++m) {
        const DictationChord &want = d.corrige[m];
        const DictationChord got = m < d.written.size() ? d.written[m] : DictationChord{};
        // The degree comes from the formula and not from the student's answer. It gives the
        // numeral under the staff and also the context in which both the written and the expected
        // figures are spelled.
        const int degree = m < chords.size() ? chords[m].degree : 1;
        StaffMeasure measure;
        measure.degree = degreeNumeral(degree);
        if (got.bass > 0)
            measure.notes[Bass] = spellPitch(d.key, got.bass, false);
        if (got.soprano > 0)
            measure.notes[Soprano] = spellPitch(d.key, got.soprano, false);
        if (got.figure > 0)
            measure.figures = figureTextInKey(d.key, {degree, got.figure});
        // In the first measure the bass and soprano get neither mark nor correction; only its
        // figures are judged, as in the other measures. The table in copieHtml still compares its
        // notes.
        if (m > 0) {
            for (const int voice : {int(Bass), int(Soprano)}) {
                const int written = voice == Bass ? got.bass : got.soprano;
                const int right = voice == Bass ? want.bass : want.soprano;
                const auto v = static_cast<std::size_t>(voice);
                measure.marks[v] = written == right ? StaffMark::Right : StaffMark::Wrong;
                // A correction needs a pitch to write. Written 60 for 62 gives Wrong with 62 as
                // the correction; written 60 where the corrigé has 0 gives Wrong alone.
                if (written != right && right > 0)
                    measure.corrections[v] = spellPitch(d.key, right, false);
            }
        }
        measure.figuresMark = got.figure == want.figure ? StaffMark::Right : StaffMark::Wrong;
        if (got.figure != want.figure && want.figure > 0)
            measure.correctFigures = figureTextInKey(d.key, {degree, want.figure});
        measures.push_back(measure);
    }
    // The view is never put on the screen; it is sized and filled only so that it can paint itself
    // into the image.
    GrandStaffView view;
    view.resize(GrandStaffView::ViewWidth, GrandStaffView::ViewHeight);
    view.setMeasures(d.key, measures);
    QImage image(view.size() * 2, QImage::Format_RGB32);
    // The image has twice the view's pixels each way, which keeps the lines sharp in print. The
    // ratio makes the painter work in the view's own units; without it the drawing would fill only
    // the top left quarter.
    image.setDevicePixelRatio(2);
    // A new QImage has undefined pixels, so it must be filled before anything is painted on it.
    image.fill(Qt::white);
    view.render(&image);
    return image;
}

// Draws the chords as asked and judges each by its first press alone, so a chord found at the
// second try is marked wrong here. The later presses appear only in copieHtml's table.
QImage progressionStaff(const ProgressionRecord &r)
{
    Progression progression;
    progression.key = r.key;
    progression.formula = r.formula;
    for (const ProgressionChordRecord &chord : r.chords)
        progression.chords.push_back(chord.asked);
    std::vector<StaffMeasure> measures;
    // The voices are used only when there is one entry for each chord; otherwise the notes can't
    // be matched to the chords.
    if (r.voices.size() == r.chords.size()) {
        progression.voices = r.voices;
        measures = progressionMeasures(progression); // as the window writes its answer
    } else { // a copy without the voices: the degrees and figures alone
        for (const ChordInKey &chord : progression.chords) {
            StaffMeasure measure;
            measure.degree = degreeNumeral(chord.degree);
            measure.figures = figureTextInKey(r.key, chord);
            measures.push_back(measure);
        }
    }
    // Takes the measure and the record at the same index, so there must not be more measures than
    // chords. The branch above that works without voices makes exactly one for each chord.
    for (std::size_t c = 0; c < measures.size(); ++c) {
        const ProgressionChordRecord &chord = r.chords[c];
        StaffMeasure &measure = measures[c];
        // The test for an empty list comes first, because front() on an empty vector is undefined.
        // A chord without a press counts as wrong.
        const bool rightFirst = !chord.presses.empty() && chord.presses.front().degree == chord.asked.degree
                                && chord.presses.front().chordType == chord.asked.chordType;
        if (rightFirst) {
            measure.figuresMark = StaffMark::Right;
            continue;
        }
        measure.figuresMark = StaffMark::Wrong;
        // The asked figures must be saved as the correction before the next statement replaces
        // them with those of the first press; in the other order the student's error would be
        // shown as the right answer. The numeral stays that of the asked degree, and without a
        // press the figures are left blank.
        measure.correctFigures = measure.figures;
        measure.figures = chord.presses.empty()
                              ? std::string()
                              : figureTextInKey(r.key, {chord.presses.front().degree, chord.presses.front().chordType});
    }
    GrandStaffView view;
    view.resize(GrandStaffView::ViewWidth, GrandStaffView::ViewHeight);
    view.setMeasures(r.key, measures);
    QImage image(view.size() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    view.render(&image);
    return image;
}

// Draws one question on the answer grid, cut to the rows in use: wrong presses are tinted red,
// then the asked cell is inverted. The height is worked out from the whole part, so all its
// questions get grids of the same size.
QImage questionGrid(const CopyPart &part, const ChordQuestionRecord &question)
{
    // The rows the part reaches, as the trainer shows the rows in play.
    int highest = GridColumns;
    for (const ChordQuestionRecord &q : part.questions) {
        highest = std::max(highest, q.asked);
        for (const ChordPress &press : q.presses)
            highest = std::max(highest, press.cell);
    }
    // Rounds up to a full row and stops at the grid's last cell. With five columns, say, 7 becomes
    // (7 + 4) / 5 * 5 = 10, while 10 stays 10.
    highest = std::min((highest + GridColumns - 1) / GridColumns * GridColumns, GridRows * GridColumns);
    const GridBlock block = visibleGridBlock(highest);
    // Brought to RGB32 because QPainter can't paint on an indexed image and the modes below work
    // on colour channels. The copy then cuts off the rows that aren't in play.
    QImage image = drawAnswerGridPicture().convertToFormat(QImage::Format_RGB32).copy(0, 0, Image1Width, block.height);
    QPainter painter(&image);
    const auto cellRect = [](int cell) {
        const CellOffset at = highlightOffset(cell);
        return QRect(at.left, at.top, Shape1Width, Shape1Height);
    };
    // Multiplying tints a white cell red and leaves black black, so the cell's label stays
    // readable. A cell pressed wrongly twice gets darker: its green and blue go from 255 to 120,
    // then to about 56.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    // The asked cell is left out, so it gets no tint under its inversion. Cells below 1 or past
    // the rows shown are skipped, since they have no place in the picture.
    for (const ChordPress &press : question.presses)
        if (press.cell != question.asked && press.cell >= 1 && press.cell <= highest)
            painter.fillRect(cellRect(press.cell).adjusted(1, 1, -1, -1), QColor(255, 120, 120));
    if (question.asked >= 1 && question.asked <= highest) {
        // XOR with white flips each colour channel: 0 becomes 255 and 200 becomes 55.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination); // inverse video, as Shape1
        painter.fillRect(cellRect(question.asked), Qt::white);
    }
    return image;
}

// Call this before the HTML is set on the document. It goes through all three lists of a part
// whatever its kind, as an empty list adds nothing, and draws every picture at once, so the time
// taken grows with the number of answers.
void addCopieImages(QTextDocument &document, const Copie &copie)
{
    for (std::size_t p = 0; p < copie.parts.size(); ++p) {
        const CopyPart &part = copie.parts[p];
        for (std::size_t q = 0; q < part.questions.size(); ++q)
            document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("grid:%1:%2").arg(p).arg(q)),
                                 questionGrid(part, part.questions[q]));
        for (std::size_t n = 0; n < part.progressions.size(); ++n)
            document.addResource(QTextDocument::ImageResource,
                                 QUrl(QStringLiteral("progression:%1:%2").arg(p).arg(n)),
                                 progressionStaff(part.progressions[n]));
        for (std::size_t n = 0; n < part.dictations.size(); ++n)
            document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("staff:%1:%2").arg(p).arg(n)),
                                 dictationStaff(part.dictations[n]));
    }
}

// Returns an empty string on success, otherwise the text to show to the user. prepare may be left
// empty when the HTML has no images, which is why it is tested before the call.
QString writePdf(const QString &html, const QString &title, const QString &file,
                 const std::function<void(QTextDocument &)> &prepare)
{
    // The target is replaced only on commit, so an earlier PDF survives a failure on the way.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("Ne peut écrire le fichier %1").arg(file);
    {
        // The inner block ends the lives of the document and the writer before commit, so nothing
        // can still write to out when it is closed and renamed.
        QPdfWriter writer(&out);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Accords"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                         QPageLayout::Millimeter));
        writer.setResolution(300);
        QTextDocument document;
        if (prepare)
            prepare(document);
        // Set after prepare, so that the images are already known when the text that names them is
        // laid out.
        document.setHtml(html);
        // The document has no page size of its own, so print breaks it into pages to fit the
        // writer's layout and adds page numbers.
        document.print(&writer);
    }
    // Also returns false when an earlier write to the file failed, for example on a full disk, so
    // the errors met while printing are reported here.
    if (!out.commit())
        return QStringLiteral("Ne peut écrire le fichier %1").arg(file);
    return {};
}

} // namespace accords
