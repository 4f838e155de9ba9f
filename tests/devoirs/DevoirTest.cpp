// SPDX-License-Identifier: GPL-3.0-or-later
#include "devoirs/Devoir.h"
#include "devoirs/DevoirFile.h"
#include "devoirs/Sha256.h"

#include "DevoirsTestSupport.h"
#include "theory/progression/ProgressionFormulas.h"

#include "base/RandomSource.h"

#include <gtest/gtest.h>

#include <set>

#include <sys/stat.h>
#include <unistd.h>

using namespace accords;

namespace accords {
// A part shown as the file writes it.
void PrintTo(const DevoirPart &part, std::ostream *out)
{
    *out << devoirText(Devoir{"", "", "", {part}});
}
} // namespace accords

namespace {

// A devoir's text around its parts (JSON of each, comma-separated).
std::string withParts(const std::string &parts, const std::string &more = {})
{
    // The text in more goes between the title and the parts, so when it isn't empty it must end
    // with its own comma.
    return R"({"format": "accords-devoir", "version": 1, "titre": "Devoir 1", )" + more + R"("parties": [)" + parts + "]}";
}

// Gives a formula's index in progressionFormulas(), or -1 if there is none. The mode is needed
// because a name such as "Cadence parfaite" stands in the library once for each mode. Looking the
// index up keeps the expected values right when the library's order changes.
int formulaIndex(std::string_view name, Mode mode)
{
    const auto &library = progressionFormulas();
    for (std::size_t i = 0; i < library.size(); ++i) {
        if (library[i].name == name && library[i].mode == mode)
            return static_cast<int>(i);
    }
    return -1;
}

// The kind is left at its default, and the case {"type": "accords"} below relies on that default
// being chords.
DevoirPart chordsPart()
{
    DevoirPart part;
    part.count = 8; // the first family's round
    return part;
}

// The text is the JSON of a single part, which the test wraps with withParts; the text of a
// WrongCase is a whole file instead.
struct ValidCase {
    const char *what;
    std::string text;
    DevoirPart expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ValidCase. It makes a failure show the description instead of the raw bytes of the struct.
void PrintTo(const ValidCase &c, std::ostream *out)
{
    *out << c.what;
}

class ValidDevoirs : public ::testing::TestWithParam<ValidCase> {};

// Reads one part, compares it with the expected one, then checks that writing loses nothing. The
// parsed devoir is compared as well as the text, because a field dropped by the writer would still
// give the same text twice.
TEST_P(ValidDevoirs, ReadTheirPartsAndWriteThemBackTheSame)
{
    const DevoirReading reading = readDevoir(withParts(GetParam().text));
    ASSERT_TRUE(reading.devoir) << reading.error;
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(reading.notes.empty()) << reading.notes.front();
    ASSERT_EQ(reading.devoir->parts.size(), 1u);
    EXPECT_EQ(reading.devoir->parts.front(), GetParam().expected);
    // Written and read again: the same devoir, and the same text once more.
    const std::string text = devoirText(*reading.devoir);
    const DevoirReading again = readDevoir(text);
    ASSERT_TRUE(again.devoir) << again.error << "\n" << text;
    EXPECT_EQ(*again.devoir, *reading.devoir) << text;
    EXPECT_EQ(devoirText(*again.devoir), text);
}

// The list [7, 2, 2, 5] must come out sorted and without its repeat, as {2, 5, 7}. The instrument
// is kept as the file gives it, 20, with no shift to a count from zero. "Larges" with a capital is
// accepted.
ValidCase personalSet()
{
    DevoirPart part;
    part.series = {Category::Personal, VoicingWidth::Wide, PlayingStyle::Block, {2, 5, 7}};
    part.program = 20;
    part.count = 12;
    return {"a personal set, in any order, once each", R"({"type": "Accords", "accords": [7, 2, 2, 5], "positions": "Larges",
             "style": "plaqués", "instrument": 20, "nombre": 12})", part};
}

// Family 3 is read as SpeciesSevenths. No number is given, so the count becomes the family's
// round, 24. The style "arpeges", written without its accent, is the default one, which is why the
// expected part doesn't set it.
ValidCase family()
{
    DevoirPart part;
    part.series.category = Category::SpeciesSevenths;
    part.series.width = VoicingWidth::Medium;
    part.count = 24; // its round
    return {"a family", R"({"type": "accords", "famille": 3, "positions": "moyennes", "style": "arpeges"})", part};
}

// The name is matched despite its small initial and its two blanks, and it brings in both modes
// because the keys include a major and a minor one. No level is given, so the formulas decide it,
// here 2. "Ré majeur" and "ré majeur" are one key, which leaves two keys in the list.
ValidCase progressionsByName()
{
    DevoirPart part;
    part.kind = PartKind::Progressions;
    part.progression = {2, ModeChoice::Both, 80, true};
    part.formulas = {formulaIndex("Cadence rompue", Mode::Major), formulaIndex("Cadence rompue", Mode::Minor)};
    part.keys = {{2, Mode::Major}, {9, Mode::Minor}};
    part.count = 5;
    return {"formulas by name: the level is theirs; keys", R"({"type": "enchaînements", "formules": ["cadence  rompue"],
             "tonalites": ["Ré majeur", "la mineur", "ré majeur"], "tempo": 80, "style": "arpégés"})", part};
}

// A plain "mineur" sets the mode and leaves the key list empty, unlike a list of named keys. The
// name exists in both modes, and the mode then keeps the minor formula alone.
ValidCase progressionsOneMode()
{
    DevoirPart part;
    part.kind = PartKind::Progressions;
    part.progression.level = 3;
    part.progression.modes = ModeChoice::Minor;
    part.formulas = {formulaIndex("Cadence parfaite", Mode::Minor)};
    part.count = 4;
    return {"a formula named in both modes, the minor one kept by the keys",
            R"({"type": "enchainements", "niveau": 3, "tonalites": "mineur", "formules": ["Cadence parfaite"], "nombre": 4})", part};
}

// The keys are given as si♭, mi♭, fa♯, do♯ and must come out as 3, 10 in major and then 1, 6 in
// minor. The flat may be written "b" or "♭", the sharp "#" or "dièse". For the hearings 0 stands
// for no limit, not for none allowed.
ValidCase dictation()
{
    DevoirPart part;
    part.kind = PartKind::Dictation;
    part.keys = {{3, Mode::Major}, {10, Mode::Major}, {1, Mode::Minor}, {6, Mode::Minor}}; // by mode, then tonic
    part.progression.modes = ModeChoice::Both;
    part.hearingLimit = 0;
    part.count = 2;
    return {"a dictation: keys spelt every way, unlimited hearings",
            R"({"type": "dictée", "tonalites": ["sib majeur", "mi♭ majeur", "fa dièse mineur", "do# mineur"], "ecoutes": 0,
             "nombre": 2})", part};
}

ValidCase dictationDefaults()
{
    DevoirPart part;
    part.kind = PartKind::Dictation;
    part.count = 3;
    return {"a dictation with nothing said: the exercise's defaults", R"({"type": "dictee"})", part};
}

// The parameterised test runs once for each value listed here, so a new case function has to be
// added to this list to take effect.
INSTANTIATE_TEST_SUITE_P(Devoirs, ValidDevoirs,
                         ::testing::Values(ValidCase{"nothing said: the trainer's defaults", R"({"type": "accords"})", chordsPart()},
                                           personalSet(), family(), progressionsByName(), progressionsOneMode(),
                                           dictation(), dictationDefaults()));

struct WrongCase {
    std::string text; // the whole file
    const char *message;
};

TEST(DevoirReader, NamesThePartTheFieldAndTheValueOfEachWrongOne)
{
    // This part is valid and comes first in the first case, so the error there must name part 2:
    // parts are numbered from 1 in the messages.
    const std::string chords = R"({"type": "accords"})";
    // Some cases fix an order of checks or a boundary. [3, 3] is reduced to one chord before the
    // minimum of 2 is applied. A later version is refused even though its parts would read well. A
    // title made of blanks counts as no title. 2027-02-29 has the right form but is no date, as
    // 2027 is not a leap year; 2028-02-29 is accepted in a test below. A formula must fit both the
    // level and the mode asked for: "Triton" is of level 3, so level 1 refuses it.
    const WrongCase cases[] = {
        {withParts(chords + R"(, {"type": "enchainements", "tonalites": ["do majeur", "H majeur"]})"),
         "partie 2 : tonalité «H majeur» inconnue"},
        {withParts(R"({"type": "dictee", "tonalites": "H"})"), "partie 1 : tonalité «H» inconnue"},
        {withParts(R"({"type": "dictee", "tonalites": 12})"), "partie 1 : tonalité «12» inconnue"},
        {withParts(R"({"type": "dictee", "tonalites": []})"), "partie 1 : «tonalites» n'en nomme aucune"},
        {withParts(R"({"type": "fugue"})"), "partie 1 : type «fugue» inconnu (accords, enchaînements ou dictée)"},
        {withParts(R"({"famille": 2})"), "partie 1 : type manquant (accords, enchaînements ou dictée)"},
        {withParts(R"(3)"), "partie 1 : «3» n'est pas une partie"},
        {withParts(R"({"type": "accords", "famille": 9})"), "partie 1 : famille «9» inconnue (1 à 6)"},
        {withParts(R"({"type": "accords", "famille": "deux"})"), "partie 1 : famille «deux» inconnue (1 à 6)"},
        {withParts(R"({"type": "accords", "accords": [1, 41]})"), "partie 1 : accord «41» inconnu (1 à 40)"},
        {withParts(R"({"type": "accords", "accords": [3, 3]})"), "partie 1 : «accords» en nomme moins de 2"},
        {withParts(R"({"type": "accords", "accords": "1,2"})"),
         "partie 1 : accords «1,2» : une liste de numéros de 1 à 40 attendue"},
        {withParts(R"({"type": "accords", "positions": "serrées"})"),
         "partie 1 : positions «serrées» inconnues (réduites, moyennes ou larges)"},
        {withParts(R"({"type": "accords", "style": "legato"})"), "partie 1 : style «legato» inconnu (arpégés ou plaqués)"},
        {withParts(R"({"type": "accords", "instrument": 129})"), "partie 1 : instrument «129» inconnu (1 à 128)"},
        {withParts(R"({"type": "accords", "nombre": 0})"), "partie 1 : nombre «0» hors de 1 à 200"},
        {withParts(R"({"type": "accords", "nombre": 2.5})"), "partie 1 : nombre «2.5» hors de 1 à 200"},
        {withParts(R"({"type": "enchainements", "niveau": 5})"), "partie 1 : niveau «5» inconnu (1 à 4)"},
        {withParts(R"({"type": "enchainements", "formules": ["Cadence andalouse"]})"),
         "partie 1 : formule «Cadence andalouse» inconnue"},
        {withParts(R"({"type": "enchainements", "formules": "Cadence parfaite"})"),
         "partie 1 : formules «Cadence parfaite» : une liste de noms attendue"},
        {withParts(R"({"type": "enchainements", "niveau": 1, "formules": ["Triton"]})"),
         "partie 1 : formule «Triton» du niveau 3, au-dessus du niveau 1 demandé"},
        {withParts(R"x({"type": "enchainements", "tonalites": "majeur", "formules": ["Cadence parfaite (mineur)"]})x"),
         "partie 1 : formule «Cadence parfaite (mineur)» dans aucune des tonalités demandées"},
        {withParts(R"({"type": "enchainements", "tempo": 300})"), "partie 1 : tempo «300» hors de 40 à 160"},
        {withParts(R"({"type": "dictee", "ecoutes": 5})"), "partie 1 : écoutes «5» inconnues (0 pour illimitées, 3, 4 ou 6)"},
        {withParts(R"({"type": "dictee", "nombre": 1000})"), "partie 1 : nombre «1000» hors de 1 à 200"},
        // The file as a whole.
        {"Ceci est un devoir.", "ce fichier n'est pas un devoir d'Accords (ligne 1 : valeur illisible)"},
        {"{\"format\": \"accords-devoir\",\n \"version\": 1,\n \"titre\": \"x\"", "ce fichier n'est pas un devoir d'Accords (ligne 3 : virgule ou « } » attendue)"},
        {R"({"format": "tableur", "version": 1})", "ce fichier n'est pas un devoir d'Accords"},
        {R"([1, 2])", "ce fichier n'est pas un devoir d'Accords"},
        {R"({"format": "accords-copie", "version": 1})",
         "ce fichier est la copie d'un élève, pas un devoir : ouvrez-le avec «Corriger une classe…»"},
        {R"({"format": "accords-devoir", "version": 2, "titre": "x", "parties": [{"type": "accords"}]})",
         "ce devoir est d'une version plus récente (2) que celle que lit ce programme (1) : mettez Accords à jour"},
        {R"({"format": "accords-devoir", "version": "un"})", "version «un» illisible : ce fichier n'est pas un devoir d'Accords"},
        {R"({"format": "accords-devoir"})", "version manquante illisible : ce fichier n'est pas un devoir d'Accords"},
        {R"({"format": "accords-devoir", "version": 1, "titre": " \t ", "parties": [{"type": "accords"}]})",
         "ce devoir n'a pas de titre"},
        {R"({"format": "accords-devoir", "version": 1, "parties": [{"type": "accords"}]})", "ce devoir n'a pas de titre"},
        {withParts(""), "ce devoir n'a aucune partie"},
        {R"({"format": "accords-devoir", "version": 1, "titre": "x"})", "ce devoir n'a aucune partie"},
        {withParts(chords, R"("rendu": "15/01/2027", )"), "date de rendu «15/01/2027» illisible (AAAA-MM-JJ attendu)"},
        {withParts(chords, R"("rendu": "2027-02-29", )"), "date de rendu «2027-02-29» illisible (AAAA-MM-JJ attendu)"},
        {withParts(chords, R"("professeur": 3, )"), "professeur «3» : un nom attendu"},
    };
    // The whole message is compared, because it is what the reader of a refused file is told; no
    // devoir may come with it.
    for (const auto &c : cases) {
        const DevoirReading reading = readDevoir(c.text);
        EXPECT_FALSE(reading.devoir) << c.text;
        EXPECT_EQ(reading.error, c.message) << c.text;
    }
}

TEST(DevoirReader, RefusesTooManyPartsAndTenMegabytesOfText)
{
    std::string parts = R"({"type": "accords"})";
    // One part is already in the text, so counting from 1 gives MaximumParts + 1 in all, 51, the
    // smallest number that is refused.
    for (int i = 1; i < MaximumParts + 1; ++i)
        parts += R"(, {"type": "accords"})";
    EXPECT_EQ(readDevoir(withParts(parts)).error, "ce devoir a trop de parties (51 ; 50 au plus)");
    // This text isn't JSON either, so the size message shows that the size is checked before
    // parsing. 10 × 1024 × 1024 bytes are written as 10,0 Mo.
    const std::string tenMegabytes(10 * 1024 * 1024, 'a');
    EXPECT_EQ(readDevoir(tenMegabytes).error, "ce fichier est trop grand pour un devoir (10,0 Mo ; 1 Mo au plus)");
}

TEST(DevoirReader, SaysAndIgnoresUnknownAndRepeatedFields)
{
    // Nothing here prevents reading: each oddity gives a note and the devoir is still returned.
    // "ecoutes" is a field of dictations, so on a progressions part it counts as unknown.
    const DevoirReading reading = readDevoir(withParts(
        R"({"type": "accords", "couleur": "bleu", "nombre": 3, "nombre": 4}, {"type": "enchainements", "ecoutes": 3})",
        R"("professeur": "Mme Lefèvre", "rendu": "2028-02-29", "programme": "/bin/sh", )"));
    ASSERT_TRUE(reading.devoir) << reading.error;
    EXPECT_EQ(reading.devoir->teacher, "Mme Lefèvre");
    EXPECT_EQ(reading.devoir->due, "2028-02-29");
    // The first "nombre" wins over the second, 3 over 4.
    EXPECT_EQ(reading.devoir->parts[0].count, 3);
    // The order is part of the expectation: the notes on the file come before those on its parts,
    // and the parts follow in their own order.
    const std::vector<std::string> notes = {
        "champ «programme» inconnu, ignoré",
        "partie 1 : champ «couleur» inconnu, ignoré",
        "partie 1 : champ «nombre» donné deux fois : le premier est retenu",
        "partie 2 : champ «ecoutes» inconnu, ignoré",
    };
    EXPECT_EQ(reading.notes, notes);
}

TEST(DevoirReader, KeepsNoControlCharacterAndCutsLongTitles)
{
    const DevoirReading reading = readDevoir(
        R"({"format": "accords-devoir", "version": 1, "titre": "  Cadences\u0007\tn° 3  ", "professeur": ")" + std::string(300, 'x')
        + R"(", "parties": [{"type": "accords"}]})");
    ASSERT_TRUE(reading.devoir) << reading.error;
    EXPECT_EQ(reading.devoir->title, "Cadences  n° 3");
    // The letters are ASCII, so the size in bytes equals the number of characters.
    EXPECT_EQ(reading.devoir->teacher.size(), static_cast<std::size_t>(MaximumTitleCharacters));
}

TEST(DevoirFile, SaysWhyAFileCannotBeADevoir)
{
    testfiles::TempFolder folder;
    EXPECT_EQ(readDevoirFile(folder / "absent.accords").error, "le fichier «absent.accords» n'existe pas");
    std::filesystem::create_directory(folder / "dossier.accords");
    EXPECT_EQ(readDevoirFile(folder / "dossier.accords").error, "«dossier.accords» est un dossier, pas un devoir");
    testfiles::writeFile(folder / "gros.accords", std::string(10 * 1024 * 1024 + 5, ' '));
    EXPECT_EQ(readDevoirFile(folder / "gros.accords").error,
              "ce fichier est trop grand pour un devoir (10,0 Mo ; 1 Mo au plus)");
    // Opening a pipe for reading waits until someone writes to it. The reader has to look at the
    // kind of file first, or this test would hang instead of failing.
    ASSERT_EQ(::mkfifo((folder / "tube.accords").c_str(), 0600), 0);
    EXPECT_EQ(readDevoirFile(folder / "tube.accords").error, "«tube.accords» n'est pas un fichier ordinaire, pas un devoir");

    const std::string text = withParts(R"({"type": "accords"})");
    testfiles::writeFile(folder / "bon.accords", text);
    const DevoirFileReading good = readDevoirFile(folder / "bon.accords");
    ASSERT_TRUE(good.devoir) << good.error;
    // The digest is that of the file's bytes as they stand, not of the devoir written anew, so two
    // files with the same content but other blanks have different digests.
    EXPECT_EQ(good.digest, sha256Hex(text));

    if (::geteuid() != 0) { // root reads anything
        // Mode 0 takes the right to read from the owner too. The file can still be removed
        // afterwards, since removal depends on the rights of its folder.
        testfiles::writeFile(folder / "ferme.accords", text);
        ::chmod((folder / "ferme.accords").c_str(), 0);
        EXPECT_EQ(readDevoirFile(folder / "ferme.accords").error,
                  "le fichier «ferme.accords» ne peut pas être lu (permission refusée)");
    }
}

TEST(DevoirFile, WritesThroughATemporaryFileAndSaysWhyNot)
{
    testfiles::TempFolder folder;
    // An empty string means success; otherwise the result is the message to show.
    EXPECT_EQ(writeFileAtomically(folder / "d.accords", "un"), "");
    EXPECT_EQ(writeFileAtomically(folder / "d.accords", "deux"), "");
    // "deux" has 4 bytes: the second write replaced "un" and did not append to it, which would
    // give 6.
    EXPECT_EQ(std::filesystem::file_size(folder / "d.accords"), 4u);
    EXPECT_FALSE(std::filesystem::exists(folder / "d.accords.tmp"));
    // The folder is missing and isn't created; the message names the file alone, without its path.
    EXPECT_EQ(writeFileAtomically(folder / "absent" / "d.accords", "un"),
              "le fichier «d.accords» ne peut pas être écrit (fichier introuvable)");
}

TEST(DevoirParts, DrawOnlyFormulasAndKeysThatAgreeInMode)
{
    {
        // The delimiter x is needed because the text holds (mineur)" and a plain raw string would
        // end there.
        const DevoirReading reading = readDevoir(withParts(
            R"x({"type": "dictee", "formules": ["Cadence parfaite (mineur)", "Cadence rompue (majeur)"],
                 "tonalites": ["ré majeur", "la mineur", "fa mineur"]})x"));
        ASSERT_TRUE(reading.devoir) << reading.error;
        const DevoirPart &part = reading.devoir->parts.front();
        // A fixed seed repeats the same draws on each run, so the set below is either complete
        // every time or never.
        RandomSource random(5);
        std::set<std::pair<int, int>> drawn; // formula, tonic
        for (int i = 0; i < 200; ++i) {
            const Progression p = drawPartProgression(part, random);
            EXPECT_EQ(p.key.mode, progressionFormulas()[static_cast<std::size_t>(p.formula)].mode);
            EXPECT_EQ(p.chords, progressionFormulas()[static_cast<std::size_t>(p.formula)].chords);
            drawn.insert({p.formula, p.key.tonic});
        }
        const int minorCadence = formulaIndex("Cadence parfaite", Mode::Minor);
        const int majorDeceptive = formulaIndex("Cadence rompue", Mode::Major);
        // Two formulas and three keys would make six pairs, but only three agree in mode: the
        // minor cadence in la (9) and fa (5), the major one in ré (2). The equality asks for both
        // things, that no other pair is drawn and that none of these is left out.
        EXPECT_EQ(drawn, (std::set<std::pair<int, int>>{{minorCadence, 9}, {minorCadence, 5}, {majorDeceptive, 2}}));
    }
    DevoirPart part;
    part.kind = PartKind::Progressions;
    part.progression.level = 1;
    part.progression.modes = ModeChoice::Major;
    // This part names no formulas and no keys. The level and the mode then stand in for the lists:
    // the formulas of level 1, and 12 keys for one mode or 24 for both.
    EXPECT_EQ(partFormulas(part), formulasFor(1, ModeChoice::Major));
    EXPECT_EQ(partKeys(part).size(), 12u);
    part.progression.modes = ModeChoice::Both;
    EXPECT_EQ(partKeys(part).size(), 24u);
    EXPECT_EQ(readKeyName("H majeur"), std::nullopt);
    // A tonic without its mode is not a key; nothing is assumed for it.
    EXPECT_EQ(readKeyName("do"), std::nullopt);
    EXPECT_EQ(readKeyName("si bémol mineur"), (Key{10, Mode::Minor}));
    // "UT" is read as do, and capitals and extra blanks don't matter.
    EXPECT_EQ(readKeyName("  UT   MAJEUR "), (Key{0, Mode::Major}));
    EXPECT_EQ(readKeyName("Si majeur"), (Key{11, Mode::Major}));
    // Each of the 24 names that keyName writes must be read back as the same key, since a devoir
    // that is saved and opened again depends on it.
    for (int tonic = 0; tonic < 12; ++tonic) {
        for (const Mode mode : {Mode::Major, Mode::Minor})
            EXPECT_EQ(readKeyName(keyName({tonic, mode})), (Key{tonic, mode})) << keyName({tonic, mode});
    }
}

} // namespace
