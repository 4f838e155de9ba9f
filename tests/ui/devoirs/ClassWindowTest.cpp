// SPDX-License-Identifier: GPL-3.0-or-later
// The class window on a folder of fabricated copies: the table, its sorting, the means, the
// copies set apart, a student's copy opened, the CSV and the PDF written.
#include "devoirs/ClassTable.h"
#include "ui/devoirs/ClassWindow.h"
#include "ui/devoirs/CopieReport.h"
#include "ui/statistics/ConfusionHeatMap.h"

#include <QFile>
#include <QImage>
#include <QTextDocument>
#include <QUrl>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <fstream>

using namespace accords;

namespace {

// Builds one student's copy of a two-part devoir, an Accords part and a dictation, with marks that
// can be worked out by hand. Four questions ask for 3; the first `right` of them are pressed right
// at once, the others as 4 and then 3. With `right` at 1, the mark is 1 / 4 of 20, so 5. The
// dictation is the same for everyone, at 12.5. The digest, not the title, ties a copy to its
// devoir, so changing it alone gives a copy of another one.
Copie fabricated(const std::string &student, int right, const std::string &digest = std::string(64, 'd'))
{
    Devoir devoir;
    devoir.title = "Cadences";
    DevoirPart dictation;
    dictation.kind = PartKind::Dictation;
    devoir.parts = {DevoirPart{}, dictation};
    Copie copie = newCopie(devoir, digest, student);
    copie.written = "2027-01-10T10:00:00";
    for (int i = 0; i < 4; ++i)
        copie.parts[0].questions.push_back({3, {{i < right ? 3 : 4, 1000}, {3, 2500}}, false, 2500});
    DictationRecord d{{0, Mode::Major}, 0, {{48, 72, 1}, {53, 72, 1}}, {{48, 72, 1}, {53, 71, 2}}, {}, 2, false, 12.5, 30000};
    copie.parts[1].dictations = {d};
    copie.parts[0].finished = copie.parts[1].finished = true;
    return copie;
}

// Binary mode keeps the bytes just as `copieText` gave them, with no line ending translated on
// Windows. The stream is a temporary, so the file is closed when the statement ends and can be
// read straight after.
void put(const QTemporaryDir &folder, const std::string &name, const std::string &text)
{
    std::ofstream(folder.filePath(QString::fromStdString(name)).toStdString(), std::ios::binary) << text;
}

// Five files for each test: three copies of one devoir, which fill the table, and two that must be
// set apart. GoogleTest makes a new fixture for each test, so nothing a test does to the folder
// reaches the next.
class ClassWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        put(folder, "zoe.accords-copie", copieText(fabricated("Zoé", 1)));
        put(folder, "adam.accords-copie", copieText(fabricated("Adam", 4)));
        put(folder, "emile.accords-copie", copieText(fabricated("Émile", 2)));
        // Same title as the others but another digest: this copy has to be set apart although its
        // devoir is also called «Cadences».
        put(folder, "autre.accords-copie", copieText(fabricated("Lou", 4, std::string(64, 'e'))));
        std::string modified = copieText(fabricated("Chloé", 0));
        // With `right` at 0 every first press is a 4, so the text is sure to hold "[4, 1000]" as
        // long as `copieText` writes presses in this form. The replacement has the same 9
        // characters and turns one wrong press into a right one, while the control written in the
        // file stays as it was. If the form changed, `find` would give `npos` and `replace` would
        // throw.
        modified.replace(modified.find("[4, 1000]"), 9, "[3, 1000]");
        put(folder, "chloe.accords-copie", modified);
    }
    QTemporaryDir folder;
};

// `item` is null for a cell that was not filled. The empty text makes such a cell fail its
// comparison with a message instead of crashing the test.
QString cell(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

TEST_F(ClassWindowTest, ShowsTheStudentsByPartsSortableWithTheMeansAndTheCopiesSetApart)
{
    // The comma is the decimal separator: marks are expected as "20,00", not "20.00".
    ClassWindow window(ClassWindow::read(folder.path()), ',');
    QTableWidget *table = window.classTable();
    // Five files less the two set apart. The assertion ends the test here if the count is wrong,
    // since the checks below index rows and columns.
    ASSERT_EQ(table->rowCount(), 3);
    ASSERT_EQ(table->columnCount(), 8); // the student, 3 columns for each of 2 parts, the mean
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("1. Accords : note"));
    EXPECT_EQ(table->horizontalHeaderItem(4)->text(), QStringLiteral("2. Dictée : note"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Classe — Cadences"));
    // Alphabetical first, accents aside: Adam, Émile, Zoé.
    table->sortItems(0, Qt::AscendingOrder);
    EXPECT_EQ(cell(table, 0, 0), QStringLiteral("Adam"));
    EXPECT_EQ(cell(table, 1, 0), QStringLiteral("Émile"));
    EXPECT_EQ(cell(table, 2, 0), QStringLiteral("Zoé"));
    EXPECT_EQ(cell(table, 0, 1), QStringLiteral("20,00"));
    EXPECT_EQ(cell(table, 0, 2), QStringLiteral("4 / 4"));
    EXPECT_EQ(cell(table, 0, 3), QStringLiteral("2,5 s"));
    EXPECT_EQ(cell(table, 0, 7), QStringLiteral("16,25")); // (20 + 12,5) / 2; the class: (16,25 + 11,25 + 8,75) / 3
    // By the first part's mark, by number (5 < 10 < 20, not as texts).
    table->sortItems(1, Qt::AscendingOrder);
    // Compared as texts, "10,00" would come before "5,00" and Émile would stand in this row.
    EXPECT_EQ(cell(table, 0, 0), QStringLiteral("Zoé"));
    EXPECT_EQ(cell(table, 1, 0), QStringLiteral("Émile"));
    table->sortItems(1, Qt::DescendingOrder);
    EXPECT_EQ(cell(table, 0, 0), QStringLiteral("Adam"));
    // Part 1 is (20 + 10 + 5) / 3 = 11.67, part 2 is 12.5 for all three, and the class mean is
    // 36.25 / 3 = 12.08. A copy set apart that still counted would move these figures.
    EXPECT_EQ(window.meansLabel()->text(),
              QStringLiteral("Moyenne de la classe : 12,08 / 20 (partie 1 : 11,67 / 20 ; partie 2 : 12,50 / 20)"));
    QStringList aside;
    for (int i = 0; i < window.setAsideList()->count(); ++i)
        aside << window.setAsideList()->item(i)->text();
    // The whole list is compared, so an extra file, a missing one or another order fails as well
    // as a wrong reason.
    EXPECT_EQ(aside, (QStringList{QStringLiteral("autre.accords-copie : copie d'un autre devoir («Cadences»)"),
                                  QStringLiteral("chloe.accords-copie : modifiée : son contenu ne correspond plus à son contrôle")}));
}

TEST_F(ClassWindowTest, DrawsTheClassesConfusionsAsTheStatisticsDo)
{
    ClassWindow window(ClassWindow::read(folder.path()), ',');
    window.resize(900, 700);
    window.show();
    // The map sits on the second page. A tab widget lays out the page in front, so the window is
    // sized and shown and the page chosen before any cell is measured.
    window.tabs()->setCurrentIndex(1);
    // 3 asked 12 times (three students, four questions), first pressed as 4 five times: Zoé 3, Émile 2.
    EXPECT_FALSE(window.confusions()->cellRect(3, 4).isEmpty());
    EXPECT_NE(window.confusions()->cellColour(3, 4), QColor(Qt::white));
    // Nobody pressed 5 for 3, so this cell keeps the white background; it shows that the colour
    // above comes from the count.
    EXPECT_EQ(window.confusions()->cellColour(3, 5), QColor(Qt::white));
}

TEST_F(ClassWindowTest, AClickedStudentOpensHerCopyWithEveryAnswerAndTheCorrige)
{
    ClassWindow window(ClassWindow::read(folder.path()), ',');
    window.classTable()->sortItems(0, Qt::DescendingOrder); // Zoé first
    // The argument is a row of the table as now sorted. A row counted in the alphabetical order
    // would open Adam's copy here.
    CopieView *view = window.openCopie(0);
    ASSERT_NE(view, nullptr);
    const QString text = view->browser()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Copie de Zoé"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Partie 1 : Accords"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Dictée 1 : do majeur, Cadence parfaite (majeur)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("note 5,00 / 20, justes du premier coup 1 / 4"))) << text.toStdString();
    // A row outside the table gives null and opens nothing.
    EXPECT_EQ(window.openCopie(99), nullptr);
}

TEST_F(ClassWindowTest, ExportsTheCsvAndPrintsThePdf)
{
    ClassWindow window(ClassWindow::read(folder.path()), ',');
    QTemporaryDir out;
    const QString csv = out.filePath(QStringLiteral("classe.csv"));
    // `exportTo` and `printTo` return an empty string on success and otherwise the message to
    // show.
    EXPECT_EQ(window.exportTo(csv), QString());
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file must hold the bytes `classCsv` makes from the window's own table and separator,
    // with nothing added on the way to the disk.
    EXPECT_EQ(bytes.toStdString(), classCsv(window.table(), ','));
    // The folder "absent" does not exist, so the write fails. The 25 characters kept are the fixed
    // opening of the message.
    EXPECT_EQ(window.exportTo(out.filePath(QStringLiteral("absent/classe.csv"))).left(25), QStringLiteral("Ne peut écrire le fichier"));

    const QString pdf = out.filePath(QStringLiteral("classe.pdf"));
    EXPECT_EQ(window.printTo(pdf), QString());
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5) == "%PDF-");
    // The skip leaves the test at this point: the checks above have already run, while the text of
    // both PDFs goes unread.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess reader;
    // The final "-" sends the text to standard output, and the encoding asked for is the one
    // `fromUtf8` decodes below.
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(20000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    for (const QString &expected : {QStringLiteral("Cadences"), QStringLiteral("Adam"), QStringLiteral("Émile"),
                                    QStringLiteral("Zoé"), QStringLiteral("Moyenne de la classe"), QStringLiteral("12,08 / 20"),
                                    QStringLiteral("Copies mises à part")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

    CopieView *view = window.openCopie(0);
    ASSERT_NE(view, nullptr);
    const QString copie = out.filePath(QStringLiteral("copie.pdf"));
    EXPECT_EQ(view->printTo(copie), QString());
    // The same `QProcess` can start again because the assertion above made sure its first run had
    // ended.
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), copie, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(reader.readAllStandardOutput()).contains(QStringLiteral("corrigé")));
}

// The dictation's staff in the copy as the dictation draws it marked: the wrong soprano of the
// second measure in red beside the right one in green.
TEST(CopieReport, DrawsEachDictationsStaffMarked)
{
    const Copie copie = fabricated("Zoé", 1);
    const QImage staff = dictationStaff(copie.parts[1].dictations.front());
    ASSERT_FALSE(staff.isNull());
    int red = 0, green = 0, dark = 0;
    for (int y = 0; y < staff.height(); ++y) {
        for (int x = 0; x < staff.width(); ++x) {
            const QColor c = staff.pixelColor(x, y);
            // Each comparison adds 0 or 1. A pixel counted red has a lightness above 75, so it
            // cannot also count as dark.
            red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
            green += c.green() > 100 && c.red() < 80 && c.blue() < 80;
            dark += c.lightness() < 60;
        }
    }
    EXPECT_GT(dark, 1000); // the staves, clefs and notes
    // Low thresholds instead of exact counts, since smoothing and fonts change the number of
    // pixels from one machine to another.
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 20);
    QTextDocument document;
    addCopieImages(document, copie);
    // The name gives the part and the dictation in it, both from 0. The HTML must use the very
    // name the picture was registered under, or the document finds no image, so both sides are
    // checked.
    EXPECT_FALSE(document.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("staff:1:0"))).isNull());
    EXPECT_TRUE(copieHtml(copie, ',').contains(QStringLiteral("<img src=\"staff:1:0\"")));
}

TEST(ClassWindow, SaysWhenTheFolderCannotBeRead)
{
    ClassWindow window(ClassWindow::read(QStringLiteral("/nonexistent/copies")), ',');
    // A failed reading still makes a usable window: an empty table, with the reason in the title
    // label.
    EXPECT_EQ(window.classTable()->rowCount(), 0);
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("classTitle"))->text(),
              QStringLiteral("le dossier «/nonexistent/copies» n'existe pas"));
}

TEST(ClassWindow, NamesAFolderOfMarkupAsItIs)
{
    ClassWindow window(ClassWindow::read(QStringLiteral("/nonexistent/<b>copies</b>")), ',');
    const auto *title = window.findChild<QLabel *>(QStringLiteral("classTitle"));
    ASSERT_NE(title, nullptr);
    QTextDocument shown;
    // The label's text is read as markup, as the label would do, and compared by what is seen. An
    // unescaped `<b>` would vanish from the plain text and the folder would appear under another
    // name.
    shown.setHtml(title->text());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("le dossier «/nonexistent/<b>copies</b>» n'existe pas"));
}

} // namespace
