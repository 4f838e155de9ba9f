// SPDX-License-Identifier: GPL-3.0-or-later
#include "devoirs/ClassTable.h"

#include "DevoirsTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace accords;

namespace {

// Checks how readClass turns a folder of copies into a table of one row a student, with marks,
// means and the files set aside, and what classConfusions and classCsv then make of that table.
// The tests build copies in memory with fabricated, write them with put into a temporary folder of
// their own and read the folder back, so writing and reading are exercised together. Copies belong
// to the same devoir when their digests match; this one is the default, and a test passes another
// to stand for a different devoir.
const std::string Digest(64, 'd');

// A copy of the two-part devoir (Accords, Enchaînements) for student: `right` of 4 questions
// right at the first press in the first part, the second part not begun.
Copie fabricated(const std::string &student, int right, const std::string &written, const std::string &digest = Digest)
{
    // The default DevoirPart is of kind Chords, as the partKinds expected below show, so the
    // devoir has one part of each kind. Both digests used in the tests go with the same title,
    // which leaves the digest alone to tell two devoirs apart.
    Devoir devoir;
    devoir.title = "Cadences";
    DevoirPart progressions;
    progressions.kind = PartKind::Progressions;
    devoir.parts = {DevoirPart{}, progressions};
    Copie copie = newCopie(devoir, digest, student);
    // A fixed time replaces the copy's own, because the choice between two copies of one student
    // rests on it.
    copie.written = written;
    for (int i = 0; i < 4; ++i) {
        // The chord asked is 3, so a first press of 4 is a mistake, put right by the second press.
        // With right = 1, question 0 starts with 3 and questions 1 to 3 start with 4, for a mark
        // of 1 / 4 of 20, or 5.
        const int pressed = i < right ? 3 : 4;
        copie.parts[0].questions.push_back({3, {{pressed, 1000}, {3, 2000}}, false, 2000});
    }
    copie.parts[0].finished = true;
    return copie;
}

void put(const testfiles::TempFolder &folder, const std::string &name, const Copie &copie)
{
    testfiles::writeFile(folder / name, copieText(copie));
}

TEST(ClassTable, ReadsOneCopyAStudentAndSetsTheRestApartWithTheirReason)
{
    // One file for each outcome. "  BOB " must be matched with "Bob" despite its blanks and
    // capitals, and an extension in capitals still makes a copy. The dangling link and the folder
    // bear a copy's extension, so they must be reported, not skipped.
    testfiles::TempFolder folder;
    put(folder, "alice.accords-copie", fabricated("Alice", 4, "2027-01-10T10:00:00"));
    put(folder, "bob-1.accords-copie", fabricated("Bob", 1, "2027-01-10T10:00:00"));
    put(folder, "bob-2.accords-copie", fabricated("  BOB ", 3, "2027-01-11T09:00:00")); // the latest
    put(folder, "zoe.ACCORDS-COPIE", fabricated("Zoé", 2, "2027-01-10T10:00:00"));
    put(folder, "autre.accords-copie", fabricated("Claire", 4, "2027-01-10T10:00:00", std::string(64, 'e')));
    std::string modified = copieText(fabricated("Chloé", 2, "2027-01-10T10:00:00"));
    // Turns a wrong first press into a right one. The new text has the same 9 characters and still
    // reads as a copy, so what gives it away is the control stored with the content. Chloé needs
    // at least one wrong answer here: without a match, replace would throw.
    modified.replace(modified.find("[4, 1000]"), 9, "[3, 1000]");
    testfiles::writeFile(folder / "chloe.accords-copie", modified);
    const std::string whole = copieText(fabricated("David", 2, "2027-01-10T10:00:00"));
    testfiles::writeFile(folder / "david.accords-copie", whole.substr(0, whole.size() / 3));
    testfiles::writeFile(folder / "devoir.accords-copie", R"({"format": "accords-devoir", "version": 1})");
    testfiles::writeFile(folder / "notes.txt", "à rendre lundi");
    std::filesystem::create_symlink(folder / "absent", folder / "lien.accords-copie");
    std::filesystem::create_directory(folder / "dossier.accords-copie");

    const ClassTable table = readClass(folder.path());
    EXPECT_EQ(table.error, "");
    EXPECT_EQ(table.devoirTitle, "Cadences");
    EXPECT_EQ(table.devoirDigest, Digest);
    EXPECT_EQ(table.partKinds, (std::vector<PartKind>{PartKind::Chords, PartKind::Progressions}));
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0].student, "Alice");
    EXPECT_EQ(table.rows[1].student, "BOB"); // blanks trimmed as read
    EXPECT_EQ(table.rows[1].fileName, "bob-2.accords-copie");
    EXPECT_EQ(table.rows[2].student, "Zoé");
    EXPECT_EQ(table.rows[0].parts[0], (PartSummary{4, 4, 20.0, 2.0}));
    EXPECT_EQ(table.rows[1].parts[0].mark, 15.0);
    EXPECT_EQ(table.rows[2].parts[1].mark, std::nullopt); // not begun
    EXPECT_EQ(table.rows[2].mark, 10.0);                  // the mean of the parts with a mark
    // The marks 20, 15 and 10 average 15. A part nobody began has no mean at all rather than 0,
    // which would drag the marks down.
    EXPECT_EQ(table.partMeans, (std::vector<std::optional<double>>{15.0, std::nullopt}));
    EXPECT_EQ(table.classMean, 15.0);
    // Just notes.txt: files without a copy's extension are counted, not listed with a reason.
    EXPECT_EQ(table.otherFiles, 1);

    std::vector<std::pair<std::string, std::string>> setAside;
    for (const auto &s : table.setAside)
        setAside.emplace_back(s.fileName, s.reason);
    // The order is that of the file names. David's entry repeats the reason found, so that this
    // comparison passes over it; its start is checked separately below. The size test keeps a
    // shorter list from being read past its end.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"autre.accords-copie", "copie d'un autre devoir («Cadences»)"},
        {"bob-1.accords-copie", "autre copie de «Bob», plus ancienne : celle du fichier «bob-2.accords-copie» est retenue"},
        {"chloe.accords-copie", "modifiée : son contenu ne correspond plus à son contrôle"},
        {"david.accords-copie", setAside.size() > 3 ? setAside[3].second : ""}, // its line depends on the cut
        {"devoir.accords-copie", "ce fichier n'est pas une copie d'Accords"},
        {"dossier.accords-copie", "illisible : «dossier.accords-copie» est un dossier, pas une copie"},
        {"lien.accords-copie", "illisible : le fichier «lien.accords-copie» n'existe pas"},
    };
    EXPECT_EQ(setAside, expected);
    // Stops the test before the index below could go out of range.
    ASSERT_GT(setAside.size(), 3u);
    EXPECT_EQ(setAside[3].second.rfind("abîmée (ligne ", 0), 0u) << setAside[3].second;
}

TEST(ClassTable, TakesTheDevoirGivenOrTheOneMostCopiesAnswer)
{
    testfiles::TempFolder folder;
    put(folder, "a.accords-copie", fabricated("A", 4, "2027-01-10T10:00:00"));
    put(folder, "b.accords-copie", fabricated("B", 4, "2027-01-10T10:00:00"));
    put(folder, "c.accords-copie", fabricated("C", 4, "2027-01-12T10:00:00", std::string(64, 'e')));
    // The lone copy of the other devoir is the latest, so this shows that the number of copies
    // decides, not the date.
    EXPECT_EQ(readClass(folder.path()).rows.size(), 2u);
    const ClassTable other = readClass(folder.path(), std::string(64, 'e'));
    ASSERT_EQ(other.rows.size(), 1u);
    EXPECT_EQ(other.rows[0].student, "C");
    EXPECT_EQ(other.setAside.size(), 2u);
    // An empty folder gives an empty table, no error; a folder that is none gives its word.
    testfiles::TempFolder empty;
    const ClassTable none = readClass(empty.path());
    EXPECT_EQ(none.error, "");
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.classMean, std::nullopt);
    EXPECT_EQ(readClass(folder / "absent").error.rfind("le dossier «", 0), 0u);
    EXPECT_EQ(readClass(folder / "a.accords-copie").error.find("n'est pas un dossier") != std::string::npos, true);
    if (::geteuid() != 0) { // root reads anything
        // Comes last because the folder can no longer be listed afterwards.
        std::filesystem::permissions(empty.path(), std::filesystem::perms::none);
        EXPECT_NE(readClass(empty.path()).error.find("ne peut pas être lu"), std::string::npos);
    }
}

TEST(ClassTable, ReadsAFolderOfThousandsOfFiles)
{
    testfiles::TempFolder folder;
    for (int i = 0; i < 1500; ++i) {
        // Files 0 to 999 give each student a first copy, and 1000 to 1499 give students 0 to 499 a
        // second, dated a day later. That makes 1000 rows and 500 older copies set aside.
        const std::string student = "Élève " + std::to_string(i % 1000); // 500 students twice
        put(folder, "c" + std::to_string(i) + ".accords-copie",
            fabricated(student, i % 5, i < 1000 ? "2027-01-10T10:00:00" : "2027-01-11T10:00:00"));
        testfiles::writeFile(folder / ("autre" + std::to_string(i) + ".txt"), "x");
    }
    const ClassTable table = readClass(folder.path());
    EXPECT_EQ(table.rows.size(), 1000u);
    EXPECT_EQ(table.setAside.size(), 500u);
    EXPECT_EQ(table.otherFiles, 1500);
    // Élève 0's second copy (c1000, 0 right) was written last and is the one kept.
    ASSERT_FALSE(table.rows.empty());
    EXPECT_EQ(table.rows[0].student, "Élève 0");
    EXPECT_EQ(table.rows[0].fileName, "c1000.accords-copie");
}

TEST(ClassTable, CountsTheClassesConfusionsOverItsAccordsParts)
{
    testfiles::TempFolder folder;
    put(folder, "a.accords-copie", fabricated("A", 1, "2027-01-10T10:00:00")); // 3 first pressed 4, three times
    put(folder, "b.accords-copie", fabricated("B", 3, "2027-01-10T10:00:00")); // once
    const ClassConfusions confusions = classConfusions(readClass(folder.path()));
    // Both copies have 4 chord questions, all asking 3, hence 8. Just the first press of a
    // question counts: 3 mistakes from A and 1 from B make 4, and the correcting second presses
    // add nothing.
    EXPECT_EQ(confusions.questions, (std::vector<std::pair<int, int>>{{3, 8}}));
    EXPECT_EQ(confusions.confusions, (std::vector<ClassConfusion>{{3, 4, 4}}));
}

TEST(ClassTable, ExportsCsvForAFrenchSpreadsheet)
{
    testfiles::TempFolder folder;
    put(folder, "a.accords-copie", fabricated("Martin; Camille", 1, "2027-01-10T10:00:00"));
    put(folder, "b.accords-copie", fabricated("Zoé", 2, "2027-01-10T10:00:00"));
    // The comma is the decimal mark, which is why fields are parted by semicolons and a name
    // holding one is quoted. The part not begun leaves its mark and time empty but shows 0 / 0,
    // and the last line averages 5 and 10 to 7,50. The leading bytes are the UTF-8 byte order
    // mark, by which spreadsheets recognise the encoding.
    const std::string csv = classCsv(readClass(folder.path()), ',');
    const std::string expected =
        "\xEF\xBB\xBF"
        "Élève;Partie 1 (Accords) : note / 20;Partie 1 (Accords) : justes du premier coup;Partie 1 (Accords) : temps moyen (s);"
        "Partie 2 (Enchaînements) : note / 20;Partie 2 (Enchaînements) : justes du premier coup;"
        "Partie 2 (Enchaînements) : temps moyen (s);Moyenne / 20\r\n"
        "\"Martin; Camille\";5,00;1 / 4;2,00;;0 / 0;;5,00\r\n"
        "Zoé;10,00;2 / 4;2,00;;0 / 0;;10,00\r\n"
        "Moyenne de la classe;7,50;;;;;;7,50\r\n";
    EXPECT_EQ(csv, expected);
}

} // namespace
