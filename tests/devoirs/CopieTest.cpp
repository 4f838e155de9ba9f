// SPDX-License-Identifier: GPL-3.0-or-later
#include "devoirs/Copie.h"
#include "devoirs/SafeFileName.h"

#include "theory/progression/ProgressionFormulas.h"

#include <gtest/gtest.h>

using namespace accords;

namespace {

// A run of each part kind as the windows record it: three chord questions (right at once,
// right after a wrong press, given up), a progression of four chords (one wrong first), two
// dictations.
Copie scriptedCopie()
{
    // The three parts are listed in the order chords, progressions, dictation, and the tests index
    // copie.parts by that order: 0, 1 and 2. The chords part keeps the default kind.
    Devoir devoir;
    devoir.title = "Devoir n° 3 : cadences";
    DevoirPart chords;
    DevoirPart progressions;
    progressions.kind = PartKind::Progressions;
    DevoirPart dictation;
    dictation.kind = PartKind::Dictation;
    devoir.parts = {chords, progressions, dictation};
    // The second argument has 64 characters, the length of a SHA-256 digest in hexadecimal.
    Copie copie = newCopie(devoir, std::string(64, 'a'), "Camille Martin");
    copie.written = "2027-01-10T14:03:00";

    CopyPart &c = copie.parts[0];
    // Each question holds the chord asked, the presses as {chord, ms}, whether it was given up,
    // and its time. The second asks for 2, gets 3 at 900 ms and then 2 at 2100 ms, so it ends
    // right but not at the first press. The edit cases below search for the text "[3, 900]", which
    // comes from this line.
    c.questions = {{5, {{5, 1200}}, false, 1200}, {2, {{3, 900}, {2, 2100}}, false, 2100}, {7, {}, true, 3000}};
    c.finished = true;

    CopyPart &p = copie.parts[1];
    ProgressionRecord progression{{2, Mode::Major}, 0, {}, {}};
    // In the second chord degree 5 is pressed at 500 ms before the right 4 at 1500 ms, so three of
    // the four chords are right at the first press.
    progression.chords = {{{1, 31}, {{1, 31, 800}}, 1, 800},
                          {{4, 31}, {{5, 31, 500}, {4, 31, 1500}}, 1, 1500},
                          {{5, 31}, {{5, 31, 700}}, 1, 700},
                          {{1, 31}, {{1, 31, 1000}}, 1, 1000}};
    // One row of four voices goes with each chord, in the same order as the chords above. A row
    // with three voices makes the copy unreadable, as the edit cases show.
    progression.voices = {{50, 57, 66, 74}, {55, 59, 67, 74}, {57, 61, 64, 73}, {50, 57, 66, 74}};
    p.progressions = {progression};
    p.finished = true;

    CopyPart &d = copie.parts[2];
    DictationRecord first{{9, Mode::Minor}, 8, {}, {}, {}, 3, false, 15.8, 61000};
    first.corrige = {{45, 72, 33}, {50, 74, 33}, {52, 71, 31}, {45, 69, 33}};
    // This differs from the corrigé in two chords: the second has figure 34 for 33, and the fourth
    // has 0 for its bass and its figure.
    first.written = {{45, 72, 33}, {50, 74, 34}, {52, 71, 31}, {0, 69, 0}};
    // The first number of an entry is the chord's index from zero: entry 1 with bass 50 and
    // soprano 74 is the second row of the corrigé. The last entry sets the bass of chord 3 to 0,
    // which agrees with the 0 in the written row.
    first.entries = {{1, DictationVoice::Bass, 50, 4000}, {1, DictationVoice::Soprano, 74, 5200},
                     {1, DictationVoice::Figure, 34, 9000}, {3, DictationVoice::Bass, 0, 12000}};
    // Copying the first record keeps its key and its corrigé, so setting written to the corrigé is
    // enough to make this dictation right throughout.
    DictationRecord second = first;
    second.mark = 20;
    second.written = second.corrige;
    second.ms = 40000;
    d.dictations = {first, second};
    d.finished = true;
    return copie;
}

TEST(Copie, AScriptedRunOfEachPartReadsBackEqualAndIntact)
{
    const Copie copie = scriptedCopie();
    const std::string text = copieText(copie);
    const CopieReading reading = readCopie(text);
    EXPECT_EQ(reading.status, CopieStatus::Intact) << reading.reason;
    ASSERT_TRUE(reading.copie);
    EXPECT_EQ(*reading.copie, copie);
    // Blanks changed (an editor that reformats) are no change of content.
    std::string reindented;
    // A raw line break cannot stand inside a JSON string, so the added tabs fall between tokens
    // and leave the values alone. The status stays Intact, which means the check covers the
    // content and not the exact bytes of the file.
    for (const char ch : text)
        reindented += ch == '\n' ? std::string("\n\t") : std::string(1, ch);
    EXPECT_EQ(readCopie(reindented).status, CopieStatus::Intact);
}

TEST(Copie, SummarisesEachPart)
{
    // The fields are the count, the number right at the first press, the mark out of 20 and the
    // mean time in seconds. For the chords 20 / 3 is expected as 6.67; for the progressions 20 × 3
    // / 4 = 15 and (0.8 + 1.5 + 0.7 + 1.0) / 4 = 1.0; for the dictations (15.8 + 20) / 2 = 17.9
    // and (61 + 40) / 2 = 50.5.
    const Copie copie = scriptedCopie();
    // Accords: 3 questions, 1 right at the first press, 20 / 3, (1.2 + 2.1 + 3) / 3 s.
    EXPECT_EQ(summarize(copie.parts[0]), (PartSummary{3, 1, 6.67, 2.1}));
    // Enchaînements: 4 chords, 3 right at the first press.
    EXPECT_EQ(summarize(copie.parts[1]), (PartSummary{4, 3, 15.0, 1.0}));
    // Dictée: the marks' mean; one dictation right throughout.
    EXPECT_EQ(summarize(copie.parts[2]), (PartSummary{2, 1, 17.9, 50.5}));
    // Nothing done yet: no mark.
    EXPECT_EQ(summarize(CopyPart{}), (PartSummary{0, 0, std::nullopt, 0}));
    // A question asked and left without a press is not counted.
    CopyPart open;
    // No press and not given up. The third question of the scripted copy has no press either, but
    // it was given up and therefore counts.
    open.questions = {{4, {}, false, 0}};
    EXPECT_EQ(summarize(open).questions, 0);
}

TEST(Copie, TheNextPartIsTheFirstNotFinished)
{
    Copie copie = scriptedCopie();
    // With all three parts finished the result is 3, one past the last index, so a caller has to
    // compare it with the number of parts before indexing.
    EXPECT_EQ(nextPart(copie), 3u);
    copie.parts[1].finished = false;
    // Part 2 is still finished, yet the result is 1: the first gap counts, not the part after the
    // last finished one.
    EXPECT_EQ(nextPart(copie), 1u);
}

// One edit: the first occurrence of from becomes to, and readCopie must then give this status and
// exactly this reason. The what text only labels a failure.
struct EditCase {
    const char *what;
    std::string from;
    std::string to;
    CopieStatus status;
    const char *reason;
};

// A copy edited by hand: every change of content is "modifiée"; a copy that no longer reads as
// one is "abîmée" with what is wrong.
TEST(Copie, SaysModifiedOrDamagedOrSomethingElse)
{
    const std::string text = copieText(scriptedCopie());
    const char *modified = "modifiée : son contenu ne correspond plus à son contrôle";
    // Each edit also breaks the checksum, so the table fixes which finding wins. A value that
    // cannot be read gives Damaged, even though the content no longer matches its control either;
    // Modified is left for copies that still read as one. Renaming the "controle" key counts as
    // Modified, not as a missing field, while renaming "eleve" gives Damaged.
    const EditCase cases[] = {
        {"a press made right", "[3, 900]", "[2, 900]", CopieStatus::Modified, modified},
        {"a mark raised", "\"note\": 15.8", "\"note\": 19.8", CopieStatus::Modified, modified},
        {"the student renamed", "Camille Martin", "Camille Durand", CopieStatus::Modified, modified},
        {"the checksum removed", "\"controle\"", "\"autre\"", CopieStatus::Modified, modified},
        {"a key that is none", "ré majeur", "H majeur", CopieStatus::Damaged, "abîmée (tonalité «H majeur» inconnue)"},
        {"a press out of the grid", "[3, 900]", "[41, 900]", CopieStatus::Damaged, "abîmée (appui «41» illisible)"},
        {"a voice out of range", "[55, 59, 67, 74]", "[55, 59, 67, 200]", CopieStatus::Damaged, "abîmée (voix «200» illisible)"},
        {"a chord's voices missing", "[55, 59, 67, 74]", "[55, 59, 67]", CopieStatus::Damaged, "abîmée (voix illisible)"},
        {"a field taken away", "\"eleve\"", "\"nom\"", CopieStatus::Damaged, "abîmée (champ «eleve» manquant)"},
        {"a later version", "\"version\": 1", "\"version\": 2", CopieStatus::LaterVersion,
         "écrite par une version plus récente d'Accords (2)"},
        {"a devoir, not a copy", "accords-copie", "accords-devoir", CopieStatus::NotACopy,
         "ce fichier n'est pas une copie d'Accords"},
    };
    for (const auto &c : cases) {
        std::string edited = text;
        // The searched texts depend on the writer's spacing, such as the blank after the comma in
        // "[3, 900]". If that format changes, the assertion below stops here, before replace would
        // throw on npos.
        const auto at = edited.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        edited.replace(at, c.from.size(), c.to);
        const CopieReading reading = readCopie(edited);
        EXPECT_EQ(reading.status, c.status) << c.what;
        EXPECT_EQ(reading.reason, c.reason) << c.what;
        // Of the statuses in this table, Modified alone still hands over the copy; the others give
        // a reason and no copy.
        EXPECT_EQ(reading.copie.has_value(), c.status == CopieStatus::Modified) << c.what;
    }
    const CopieReading cut = readCopie(text.substr(0, text.size() / 2));
    EXPECT_EQ(cut.status, CopieStatus::Damaged);
    // Only the start is compared, since the line number depends on where the halving falls. rfind
    // with position 0 tests for a prefix.
    EXPECT_EQ(cut.reason.rfind("abîmée (ligne ", 0), 0u) << cut.reason;
    EXPECT_EQ(readCopie("des notes de cours").status, CopieStatus::NotACopy);
    // Blanks alone are not JSON, so getting the size message shows that the size is judged before
    // the text is parsed.
    EXPECT_EQ(readCopie(std::string(MaximumCopieBytes + 1, ' ')).reason,
              "ce fichier est trop grand pour une copie (8,0 Mo ; 8 Mo au plus)");
}

struct NameCase {
    std::string text;
    std::string name;
};

TEST(SafeFileName, KeepsLettersOfEveryScriptAndNothingUnsafe)
{
    // The cases fix how the rules combine. "../../etc/passwd" has its slashes turned into "_",
    // each run of dots reduced to one and the leading dot dropped, which leaves "_._etc_passwd".
    // Bytes that are not UTF-8 give one "_" each, and the two-byte control gives two. Device names
    // of Windows get a "_" in front in either case and also before an extension, but "console" is
    // merely a longer word. A name with nothing left becomes "copie".
    const NameCase cases[] = {
        {"Devoir 3 - Camille Martin", "Devoir 3 - Camille Martin"},
        {"../../etc/passwd", "_._etc_passwd"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"Zoé d'Arc « la Pucelle »", "Zoé d'Arc « la Pucelle »"},
        {"李小龍", "李小龍"},
        {"Алёна Петрова", "Алёна Петрова"},
        {"tab\there\nnew\x7F", "tab_here_new_"},
        {"  ...caché . ", "caché"},
        {"fin...", "fin"},
        {"a..b", "a.b"},
        {"a    b", "a b"},
        {"CON", "_CON"},
        {"nul.txt", "_nul.txt"},
        {"com1", "_com1"},
        {"console", "console"},
        {"", "copie"},
        {"...", "copie"},
        {"\xFF\xFE ok", "__ ok"},
        {"\xC2\x85", "__"}, // a C1 control (NEL)
        {std::string(300, 'x'), std::string(100, 'x')},
    };
    for (const auto &c : cases)
        EXPECT_EQ(safeFileName(c.text, MaximumFileNameCharacters), c.name) << c.text;
}

TEST(SafeFileName, StaysWithinItsCharactersAndBytes)
{
    std::string accents;
    for (int i = 0; i < 300; ++i)
        accents += "é";
    // Here the limit in characters is reached first: 100 times "é" is 200 bytes.
    const std::string name = safeFileName(accents, 100);
    EXPECT_EQ(name.size(), 200u); // 100 characters of two bytes
    std::string clefs;
    for (int i = 0; i < 300; ++i)
        clefs += "𝄞";
    // Here the limit in bytes is reached first: 100 clefs would take 400 bytes, so the name stops
    // at 240, after a whole character.
    EXPECT_EQ(safeFileName(clefs, 100).size(), 240u); // 60 characters of four bytes
    // A cut that would end on a dot or a blank drops it.
    EXPECT_EQ(safeFileName(std::string(99, 'x') + ". suite", 100), std::string(99, 'x'));

    // The limit of 100 covers the whole name, extension included. The cut falls on the text before
    // the extension, since a file that lost its ending would no longer be recognised by it.
    const std::string file = copieFileName(std::string(150, 't'), "Camille");
    EXPECT_EQ(file.size(), 100u);
    EXPECT_EQ(file.substr(file.size() - CopieExtension.size()), CopieExtension);
    EXPECT_EQ(copieFileName("Devoir 3", "Camille/../Martin"), "Devoir 3 - Camille_._Martin.accords-copie");
}

} // namespace
