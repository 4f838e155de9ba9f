// SPDX-License-Identifier: GPL-3.0-or-later
// A copy and a class as pages to read and print: every answer with what was asked, the marks,
// the dictations' corrigés; written as a PDF through Qt's own PDF writer.
#pragma once

#include "devoirs/ClassTable.h"
#include "devoirs/Copie.h"

#include <QString>

#include <functional>

class QImage;
class QTextDocument;

namespace accords {

// The copy, part by part: each question, progression or dictation, what was asked, every
// press or note with its time, how it ended, the summary. HTML for QTextDocument.
QString copieHtml(const Copie &copie, char decimalSeparator);

// The grand staff of a dictation as the dictation draws it once marked: what was written, the
// bass and soprano right in green, wrong in red beside the right note, the figures likewise.
QImage dictationStaff(const DictationRecord &dictation);
// The grand staff of a progression as the window "Enchaînements" writes its answer: the four
// voices heard, each degree and its figures in the key; a chord not right at the first press
// has the figures first pressed in red and the right ones in green beside them.
QImage progressionStaff(const ProgressionRecord &progression);
// The answer grid of a question as the trainer draws it, the rows reached by part's questions:
// the cell asked in inverse video as the trainer shows the answer, each cell pressed wrongly
// tinted red.
QImage questionGrid(const CopyPart &part, const ChordQuestionRecord &question);
// The pictures copieHtml names ("grid:PART:QUESTION", "progression:PART:PROGRESSION",
// "staff:PART:DICTATION"), added to document as its images.
void addCopieImages(QTextDocument &document, const Copie &copie);

// The class: its table of students by parts, its means, the copies set apart.
QString classHtml(const ClassTable &table, char decimalSeparator);

// "13,33 / 20", "—" without a mark.
QString markText(const std::optional<double> &mark, char decimalSeparator);

// html laid out on A4 pages and written to file as a PDF; the error's French text, empty when
// written.
// prepare adds what the html names (addCopieImages).
QString writePdf(const QString &html, const QString &title, const QString &file,
                 const std::function<void(QTextDocument &)> &prepare = {});

} // namespace accords
