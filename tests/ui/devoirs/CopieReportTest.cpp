// SPDX-License-Identifier: GPL-3.0-or-later
// The copy's pages drawn with the windows' own drawings: an Accords question's answer grid as
// the trainer shows the answer, a progression's grand staff as "Enchaînements" writes it, and
// the PDF holding one picture for each, its pages rasterised with ink where they are drawn.
#include "devoirs/Copie.h"
#include "theory/AnswerGrid.h"
#include "ui/devoirs/CopieReport.h"
#include "ui/trainer/pictures/AnswerGridPicture.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

using namespace accords;

namespace {

// A copy of three parts: two Accords questions (the second right after a press on cell 6),
// a progression of D major's I IV V I (IV first pressed as V), a dictation.
Copie threePartCopie()
{
    Devoir devoir;
    devoir.title = "Devoir 3";
    DevoirPart progressions;
    progressions.kind = PartKind::Progressions;
    DevoirPart dictation;
    dictation.kind = PartKind::Dictation;
    devoir.parts = {DevoirPart{}, progressions, dictation};
    Copie copie = newCopie(devoir, std::string(64, 'a'), "Camille Martin");
    copie.written = "2027-01-10T14:03:00";
    copie.parts[0].questions = {{5, {{5, 1200}}, false, 1200}, {2, {{6, 900}, {2, 2100}}, false, 2100}};
    ProgressionRecord progression{{2, Mode::Major}, 0, {}, {}};
    progression.chords = {{{1, 31}, {{1, 31, 800}}, 1, 800},
                          {{4, 31}, {{5, 31, 500}, {4, 31, 1500}}, 1, 1500},
                          {{5, 31}, {{5, 31, 700}}, 1, 700},
                          {{1, 31}, {{1, 31, 1000}}, 1, 1000}};
    progression.voices = {{50, 57, 66, 74}, {55, 59, 67, 74}, {57, 61, 64, 73}, {50, 57, 66, 74}};
    copie.parts[1].progressions = {progression};
    DictationRecord d{{0, Mode::Major}, 0, {{48, 72, 1}, {53, 72, 1}}, {{48, 72, 1}, {53, 71, 2}}, {}, 2, false, 12.5, 30000};
    copie.parts[2].dictations = {d};
    for (CopyPart &part : copie.parts)
        part.finished = true;
    return copie;
}

struct Ink {
    int dark = 0;
    int red = 0;
    int green = 0;
};

Ink inkIn(const QImage &image, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ink.dark += c.lightness() < 60;
            ink.red += c.red() > 150 && c.green() < 150 && c.blue() < 150 && c.red() - c.green() > 60;
            ink.green += c.green() > 100 && c.red() < 80 && c.blue() < 80;
        }
    }
    return ink;
}

QRect cellInside(int cell)
{
    const CellOffset at = highlightOffset(cell);
    return {at.left + 3, at.top + 3, Shape1Width - 6, Shape1Height - 6};
}

// The grid of the second question: the part's rows (cells up to 8), the asked cell 2 in inverse
// video, the cell pressed wrongly (6) red, every other pixel the trainer's own picture.
TEST(CopieReport, DrawsEachQuestionsGridAsTheTrainerShowsTheAnswer)
{
    const Copie copie = threePartCopie();
    const CopyPart &part = copie.parts[0];
    const QImage grid = questionGrid(part, part.questions[1]);
    EXPECT_EQ(grid.size(), QSize(Image1Width, visibleGridBlock(8).height));
    const QImage trainer = drawAnswerGridPicture().convertToFormat(QImage::Format_RGB32);
    const Ink plain = inkIn(trainer, cellInside(2));
    const Ink asked = inkIn(grid, cellInside(2));
    const int area = cellInside(2).width() * cellInside(2).height();
    EXPECT_EQ(asked.dark, area - plain.dark); // every pixel inverted
    EXPECT_GT(inkIn(grid, cellInside(6)).red, area / 2);
    EXPECT_EQ(inkIn(grid, cellInside(5)).red, 0); // asked in the other question only
    for (const int cell : {1, 3, 4, 5, 7, 8})
        EXPECT_EQ(grid.copy(cellInside(cell)), trainer.copy(cellInside(cell))) << cell;
    EXPECT_EQ(grid.copy(0, 0, GridLeft, grid.height()), trainer.copy(0, 0, GridLeft, grid.height())); // the titles

    // Only the rows the part reaches: a question on cell 30 shows eight rows.
    CopyPart wide = part;
    wide.questions.push_back({30, {{30, 500}}, false, 500});
    EXPECT_EQ(questionGrid(wide, wide.questions[0]).height(), visibleGridBlock(32).height);
}

// The progression's staff: its notes, IV's figures first pressed as V's in red beside the
// right ones in green, the others green; without the voices, the figures alone.
TEST(CopieReport, WritesEachProgressionsStaffWithWhatWasPressed)
{
    const Copie copie = threePartCopie();
    const ProgressionRecord &record = copie.parts[1].progressions.front();
    const Ink written = inkIn(progressionStaff(record));
    EXPECT_GT(written.dark, 1000);
    EXPECT_GT(written.red, 20);
    EXPECT_GT(written.green, 20);

    ProgressionRecord allRight = record;
    allRight.chords[1].presses.erase(allRight.chords[1].presses.begin());
    EXPECT_EQ(inkIn(progressionStaff(allRight)).red, 0);

    ProgressionRecord noVoices = record;
    noVoices.voices.clear();
    const Ink figuresOnly = inkIn(progressionStaff(noVoices));
    EXPECT_LT(figuresOnly.dark, written.dark); // no note heads
    EXPECT_GT(figuresOnly.red, 20);
}

int countOf(const QByteArray &bytes, const QByteArray &what)
{
    int n = 0;
    for (qsizetype at = bytes.indexOf(what); at >= 0; at = bytes.indexOf(what, at + 1))
        ++n;
    return n;
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF: one picture for each question, progression and dictation, the texts beside them, and
// its first page rasterised holds the grids' red and black and the staff's notes.
TEST(CopieReport, PrintsTheGridsAndStavesInThePdf)
{
    const Copie copie = threePartCopie();
    const QString html = copieHtml(copie, ',');
    for (const char *picture : {"grid:0:0", "grid:0:1", "progression:1:0", "staff:2:0"})
        EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"%1\"").arg(QLatin1String(picture)))) << picture;
    QTextDocument document;
    addCopieImages(document, copie);
    for (const char *picture : {"grid:0:0", "grid:0:1", "progression:1:0", "staff:2:0"})
        EXPECT_FALSE(document.resource(QTextDocument::ImageResource, QUrl(QLatin1String(picture))).isNull()) << picture;

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("copie.pdf"));
    ASSERT_EQ(writePdf(html, QStringLiteral("Devoir 3"), pdf, [&](QTextDocument &d) { addCopieImages(d, copie); }),
              QString());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(countOf(bytes, "/Subtype /Image"), 4);

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    for (const QString &expected : {QStringLiteral("Question 2"), QStringLiteral("Enchaînement 1 : ré majeur"),
                                    QStringLiteral("La case demandée en vidéo inverse")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), pdf,
                                     out.filePath(QStringLiteral("page"))});
    const QImage page(out.filePath(QStringLiteral("page-1.png")));
    ASSERT_FALSE(page.isNull());
    const Ink ink = inkIn(page);
    EXPECT_GT(ink.dark, 500); // the grids' rules and inverted cells, the staff
    EXPECT_GT(ink.red, 20);   // the wrong press, the wrong figures
}

} // namespace
