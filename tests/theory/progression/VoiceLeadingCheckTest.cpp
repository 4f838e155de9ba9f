// SPDX-License-Identifier: GPL-3.0-or-later
// The rule checker, one table a family of rules: each row a faulty writing that the checker must
// name, and a correct writing of the same point that it must pass whole.
#include "theory/progression/VoiceLeadingCheck.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace accords;

namespace {

// The first number is the tonic in semitones above C, so C is 0 and E flat is 3.
const Key CMajor = {0, Mode::Major};
const Key CMinor = {0, Mode::Minor};
const Key EFlatMajor = {3, Mode::Major};

// "C3 G3 E4 C5" (bass first), sharps '#' and flats 'b': C4 is MIDI 60.
FourVoices voices(const char *text)
{
    // Indexed by the letter minus 'A', so A and B come first with 9 and 11: the octave number
    // changes at C, not at A.
    static const int natural[] = {9, 11, 0, 2, 4, 5, 7}; // A .. G
    FourVoices v{};
    std::istringstream in(text);
    for (int &note : v) {
        std::string name;
        in >> name;
        // Starts after the letter and stops at the first character that is no accidental, which
        // leaves i on the octave number.
        std::size_t i = 1;
        // The letter must be a capital A to G, since it indexes the table directly.
        note = natural[name[0] - 'A'];
        for (; name[i] == '#' || name[i] == 'b'; ++i)
            note += name[i] == '#' ? 1 : -1;
        // The one added to the octave puts C4 on 60. Ab4 is 9 - 1 + 12 * 5 = 68, and B3 is 11 + 12
        // * 4 = 59, a semitone below C4.
        note += 12 * (std::stoi(name.substr(i)) + 1);
    }
    return v;
}

// The two lists run in parallel: the text at an index gives the four notes of the chord at that
// index, so they need the same length.
struct Writing {
    Key key;
    // Each chord is a scale degree counted from 1, then its type number.
    std::vector<ChordInKey> chords;
    std::vector<const char *> voices;
};

// Gives the faults one to a line. An empty result means that the checker found none, which is what
// a correct writing is compared with.
std::string faultsOf(const Writing &w)
{
    std::vector<FourVoices> v;
    for (const char *text : w.voices)
        v.push_back(voices(text));
    std::string text;
    for (const auto &f : voiceLeadingFaults(w.key, w.chords, v))
        text += f + "\n";
    return text;
}

// The two writings need not share key or chords. The doubled third of IV is faulty in C major, and
// its correct counterpart is the minor IV of C minor.
struct Row {
    const char *fault; // as the checker words it, after "accord N : "
    Writing faulty;
    Writing correct;
};

// The two halves are not equally strict. A faulty writing may break other rules too, as long as
// the named fault is among them; a correct one must break none, so a checker that becomes too
// severe also fails here.
void checkTable(const std::vector<Row> &rows)
{
    for (const Row &row : rows) {
        // The expectations below are the same two lines for every row, so the trace is what tells
        // which row failed.
        SCOPED_TRACE(row.fault);
        const std::string faulty = faultsOf(row.faulty);
        // A search inside the text, so the row can leave out the chord number that precedes the
        // wording. A failed expectation does not stop the loop, and the later rows are still
        // checked.
        EXPECT_NE(faulty.find(row.fault), std::string::npos) << "faults found:\n" << faulty;
        EXPECT_EQ(faultsOf(row.correct), "");
    }
}

// Chord types by name, as the chord table numbers them.
constexpr int Major5 = 1, Major6 = 2, Major64 = 3, Minor5 = 5, Minor6 = 6, Dominant7 = 9, Dominant65 = 10,
              Dominant2 = 12, Diminished6 = 26;

} // namespace

// A lone chord has no motion, so these rows reach just the rules on range, spacing, crossing,
// doubling, completeness and bass.
TEST(VoiceLeadingCheck, oneChord)
{
    const Writing good = {CMajor, {{1, Major5}}, {"C3 G3 E4 C5"}};
    // The leading tone B appears once. Bass and tenor are 59 - 43 = 16 semitones apart and this
    // must still pass: the octave limit holds between the upper voices, not above the bass.
    const Writing goodV = {CMajor, {{5, Major5}}, {"G2 B3 D4 G4"}};
    // For the spacing rows, E3 to G4 is 67 - 52 = 15 semitones and G3 to C5 is 72 - 55 = 17, both
    // over the 12 allowed.
    checkTable({
        {"soprano hors de sa tessiture", {CMajor, {{1, Major5}}, {"C3 G4 E5 C6"}}, good},
        {"basse hors de sa tessiture", {CMajor, {{1, Major5}}, {"C2 G3 E4 C5"}}, good},
        {"croisement ténor/alto", {CMajor, {{1, Major5}}, {"C3 E4 C4 G4"}}, good},
        {"plus d'une octave ténor/alto", {CMajor, {{1, Major5}}, {"C3 E3 G4 C5"}}, good},
        {"plus d'une octave alto/soprano", {CMajor, {{1, Major5}}, {"C3 E3 G3 C5"}}, good},
        {"accord incomplet", {CMajor, {{1, Major5}}, {"C3 C4 E4 C5"}}, good},
        {"mauvaise basse", {CMajor, {{1, Major5}}, {"E3 C4 G4 C5"}}, good},
        {"sensible doublée", {CMajor, {{5, Major5}}, {"G2 B3 D4 B4"}}, goodV},
        {"quarte et sixte sans la basse doublée", {CMajor, {{1, Major64}}, {"G2 C4 E4 C5"}},
         {CMajor, {{1, Major64}}, {"G2 G3 C4 E4"}}},
        // In major the third of I, IV, V in root position is not doubled; in I6 it may be.
        {"tierce doublée du I à l'état fondamental", {CMajor, {{1, Major5}}, {"C3 E4 G4 E5"}},
         {CMajor, {{1, Major6}}, {"E3 C4 G4 E5"}}},
        {"tierce doublée du IV à l'état fondamental", {CMajor, {{4, Major5}}, {"F3 A3 C4 A4"}},
         {CMinor, {{4, Minor5}}, {"F3 Ab3 C4 Ab4"}}},
    });
}

TEST(VoiceLeadingCheck, parallelAndDirectMotion)
{
    // Intervals count without their octaves: C3 to C5 is 24 semitones and G3 to G4 is 12, yet they
    // are consecutive octaves. In the direct octave, bass and soprano both fall, and the soprano
    // leaps from E5 to G4; its correct writing steps from E5 to D5. In the last pair the alto
    // falls from E4 to D4 against three rising voices, which is enough to pass.
    checkTable({
        {"quintes consécutives basse/ténor", {CMajor, {{1, Major5}, {4, Major5}}, {"C3 G3 E4 C5", "F3 C4 F4 A4"}},
         {CMajor, {{1, Major5}, {4, Major5}}, {"C3 G3 E4 C5", "F3 A3 F4 C5"}}},
        {"octaves consécutives basse/soprano", {CMajor, {{1, Major5}, {5, Major5}}, {"C3 G3 E4 C5", "G3 B3 D4 G4"}},
         {CMajor, {{1, Major5}, {5, Major5}}, {"C3 G3 E4 C5", "G2 G3 D4 B4"}}},
        // The outer voices reach a fifth in the same direction: wrong with the soprano leaping,
        // right with the soprano moving by step (mi♭ majeur: IV A♭ → V B♭).
        {"quinte directe basse/soprano",
         {EFlatMajor, {{4, Major5}, {5, Major5}}, {"Ab3 C4 Eb4 Ab4", "Bb2 Bb3 D4 F4"}},
         {CMajor, {{1, Major5}, {5, Major5}}, {"C3 C4 G4 E5", "G2 B3 G4 D5"}}},
        {"octave directe basse/soprano", {CMajor, {{1, Major5}, {5, Major5}}, {"C3 C4 G4 E5", "G2 B3 D4 G4"}},
         {CMajor, {{1, Major5}, {5, Major5}}, {"C3 C4 G4 E5", "G2 B3 G4 D5"}}},
        {"les quatre voix dans le même sens", {CMajor, {{1, Major5}, {2, Minor6}}, {"C3 G3 E4 C5", "F3 A3 F4 D5"}},
         {CMajor, {{1, Major5}, {2, Minor6}}, {"C3 G3 E4 C5", "F3 A3 D4 D5"}}},
    });
}

TEST(VoiceLeadingCheck, leadingToneAndSeventh)
{
    const std::vector<ChordInKey> vToI = {{5, Major5}, {1, Major5}};
    const std::vector<ChordInKey> vToVi = {{5, Major5}, {6, Minor5}};
    const std::vector<ChordInKey> secondary = {{2, Dominant7}, {5, Major5}};
    checkTable({
        {"la sensible ne monte pas à la tonique (soprano)", {CMajor, vToI, {"G2 G3 D4 B4", "C3 G3 E4 G4"}},
         {CMajor, vToI, {"G2 G3 D4 B4", "C3 G3 E4 C5"}}},
        // An inner voice may fall to the fifth of I in root position, not to I6.
        {"la sensible ne monte pas à la tonique (ténor)",
         {CMajor, {{5, Major5}, {1, Major6}}, {"G2 B3 D4 G4", "E3 G3 C4 G4"}},
         {CMajor, vToI, {"G2 B3 D4 G4", "C3 G3 C4 E4"}}},
        {"la sensible ne monte pas à la tonique (ténor)", {CMajor, vToVi, {"G2 B3 D4 G4", "A2 A3 C4 E4"}},
         {CMajor, vToVi, {"G2 B3 D4 G4", "A2 C4 C4 E4"}}},
        {"la sensible ne monte pas à la tonique (ténor)",
         {CMajor, {{7, Diminished6}, {1, Major6}}, {"D3 B3 F4 D5", "E3 G3 E4 C5"}},
         {CMajor, {{7, Diminished6}, {1, Major6}}, {"D3 B3 F4 D5", "E3 C4 E4 G4"}}},
        {"la sensible de la dominante secondaire ne monte pas (soprano)",
         {CMajor, secondary, {"D3 A3 C4 F#4", "G2 G3 B3 D4"}},
         {CMajor, secondary, {"D3 C4 F#4 D5", "G2 B3 G4 D5"}}},
        // No licence for a secondary dominant's leading tone: the inner voice's fa♯ falls to ré.
        {"la sensible de la dominante secondaire ne monte pas (alto)",
         {CMajor, secondary, {"D3 C4 F#4 A4", "G3 B3 D4 G4"}},
         {CMajor, secondary, {"D3 C4 F#4 D5", "G2 B3 G4 D5"}}},
        {"V–VI : tierce du VI non doublée", {CMajor, vToVi, {"G2 D4 G4 B4", "A2 A3 E4 C5"}},
         {CMajor, vToVi, {"G2 D4 G4 B4", "A2 C4 E4 C5"}}},
        {"septième non résolue (alto)", {CMajor, {{5, Dominant7}, {1, Major5}}, {"G2 B3 F4 D5", "C3 C4 G4 E5"}},
         {CMajor, {{5, Dominant7}, {1, Major5}}, {"G2 B3 F4 D5", "C3 G3 E4 C5"}}},
        // The seventh of II held from I; V7 may leave out its fifth (its root doubled), so that
        // the leading tone rises, but nothing else.
        {"septième non préparée (soprano)", {CMajor, {{1, Major5}, {2, 14}}, {"C3 G3 E4 G4", "F3 A3 D4 C5"}},
         {CMajor, {{1, Major5}, {2, 14}}, {"C3 G3 E4 C5", "F3 A3 D4 C5"}}},
        {"accord incomplet ou étranger", {CMajor, {{5, Dominant7}, {1, Major5}}, {"G2 B3 F4 F5", "C3 C4 E4 G4"}},
         {CMajor, {{5, Dominant7}, {1, Major5}}, {"G2 G3 B3 F4", "C3 G3 C4 E4"}}},
    });
}

TEST(VoiceLeadingCheck, sixFourChords)
{
    const std::vector<ChordInKey> passingSixFour = {{1, Major5}, {5, Major64}, {1, Major6}};
    const std::vector<ChordInKey> cadential = {{1, Major64}, {5, Major5}};
    const std::vector<ChordInKey> passing = {{1, Major5}, {5, Major64}};
    const Writing resolved = {CMajor, cadential, {"G2 C4 E4 G4", "G2 B3 D4 G4"}};
    const Writing risingInstead = {CMajor, cadential, {"G2 C4 E4 G4", "G2 D4 G4 B4"}};
    checkTable({
        {"quarte et sixte de cadence : la sixte ne descend pas (alto)", risingInstead, resolved},
        {"quarte et sixte de cadence : la quarte ne descend pas (ténor)", risingInstead, resolved},
        // I – V6/4 – I6: the bass passes by step, the alto against it (mi ré do), the soprano
        // by step; in the faulty one no voice passes against the bass and the soprano leaps.
        {"quarte et sixte de passage : aucune voix ne passe par degrés contre la basse, ou le soprano saute",
         {CMajor, passingSixFour, {"C3 G3 E4 C5", "D3 B3 D4 G4", "E3 C4 E4 G4"}},
         {CMajor, passingSixFour, {"C3 G3 E4 C5", "D3 G3 D4 B4", "E3 G3 C4 C5"}}},
        {"quarte de la quarte et sixte attaquée par saut (soprano)", {CMajor, passing, {"C3 G3 E4 C5", "D3 B3 D4 G4"}},
         {CMajor, passing, {"C3 G3 E4 C5", "D3 G3 D4 B4"}}},
    });
}

TEST(VoiceLeadingCheck, tritones)
{
    const std::vector<ChordInKey> iiToV = {{2, Diminished6}, {5, Major5}};
    checkTable({
        // do mineur, II6 → V: the diminished fifth ré–la♭ opens to a sixth.
        {"quinte diminuée non résolue vers l'intérieur ténor/soprano",
         {CMinor, iiToV, {"F3 D4 F4 Ab4", "G3 B3 D4 G4"}}, {CMinor, iiToV, {"F3 D4 Ab4 F5", "G3 D4 G4 B4"}}},
        {"quarte augmentée non résolue vers l'extérieur ténor/alto", {CMinor, iiToV, {"F3 Ab3 D4 F4", "G3 G3 B3 D4"}},
         {CMajor, {{5, Dominant2}, {1, Major6}}, {"F3 G3 D4 B4", "E3 G3 C4 C5"}}},
        {"la quinte du VII ne descend pas par degré conjoint (alto)",
         {CMajor, {{7, Diminished6}, {1, Major6}}, {"D3 B3 F4 D5", "E3 C4 G4 C5"}},
         {CMajor, {{7, Diminished6}, {1, Major6}}, {"D3 B3 F4 D5", "E3 C4 E4 G4"}}},
        // ré mineur, VII6 → I6: the fifth sol falls a fourth to ré instead of a step to fa.
        {"la quinte du VII ne descend pas par degré conjoint (alto)",
         {{2, Mode::Minor}, {{7, Diminished6}, {1, Minor6}}, {"E3 C#4 G4 E5", "F3 A3 D4 D5"}},
         {{2, Mode::Minor}, {{7, Diminished6}, {1, Minor6}}, {"E3 C#4 G4 E5", "F3 D4 F4 A4"}}},
        // The diminished seventh's fifth likewise: la mineur, VII7 → I, ré falls to do.
        {"la quinte du VII ne descend pas par degré conjoint (ténor)",
         {{9, Mode::Minor}, {{7, 28}, {1, Minor5}}, {"G#2 D3 B3 F4", "A2 A3 C4 E4"}},
         {{9, Mode::Minor}, {{7, 28}, {1, Minor5}}, {"G#2 D3 B3 F4", "A2 C3 C4 E4"}}},
        {"quinte diminuée suivie d'une quinte juste basse/alto",
         {CMajor, {{5, Dominant65}, {1, Major5}}, {"B2 D4 F4 G4", "C3 E4 G4 C5"}},
         {CMajor, {{5, Dominant65}, {1, Major5}}, {"B2 D4 F4 G4", "C3 C4 E4 G4"}}},
    });
}

// A voice passes the note its neighbour has just left: the tenor above the alto's sol, or the
// soprano below the alto's (si majeur, «Quarte et sixte, septième»: do♯5 → fa♯4 under the alto's sol♯4).
TEST(VoiceLeadingCheck, overlap)
{
    const Key BMajor = {11, Mode::Major};
    checkTable({
        {"chevauchement ténor/alto", {CMajor, {{1, Major5}, {4, Major5}}, {"C3 E3 G3 C4", "F3 A3 C4 F4"}},
         {CMajor, {{1, Major5}, {4, Major5}}, {"C3 E3 G3 C4", "F2 F3 A3 C4"}}},
        {"chevauchement alto/soprano", {BMajor, {{2, Minor6}, {1, Major64}}, {"E3 G#3 G#4 C#5", "F#3 B3 D#4 F#4"}},
         {BMajor, {{2, Minor6}, {1, Major64}}, {"E3 G#3 G#4 C#5", "F#3 D#4 F#4 B4"}}},
    });
}

TEST(VoiceLeadingCheck, melodicIntervals)
{
    const std::vector<ChordInKey> ivToV = {{4, Major5}, {5, Major5}};
    const std::vector<ChordInKey> imperfect = {{4, Major5}, {5, Major6}, {1, Major5}};
    checkTable({
        {"saut de seconde augmentée (ténor)", {CMinor, {{4, Minor5}, {5, Major5}}, {"F3 Ab3 F4 C5", "G3 B3 D4 G4"}},
         {CMinor, {{4, Minor5}, {5, Major5}}, {"F3 Ab3 F4 C5", "G3 G3 D4 B4"}}},
        // do majeur «Cadence imparfaite»: the bass IV → V6 falls a diminished fifth, then turns back.
        {"saut de quarte augmentée (basse)", {CMajor, {{4, Major5}, {5, Major6}}, {"F2 C4 F4 A4", "B2 D4 G4 G4"}},
         {CMajor, {{4, Major5}, {5, Major6}}, {"F3 C4 F4 A4", "B2 D4 G4 G4"}}},
        {"saut diminué sans retour vers l'intérieur (basse)",
         {CMajor, imperfect, {"F3 C4 F4 A4", "B2 D4 G4 G4", "C4 E4 G4 C5"}},
         {CMajor, imperfect, {"F3 C4 F4 A4", "B2 D4 G4 G4", "C3 C4 E4 G4"}}},
        {"saut de septième (basse)", {CMajor, ivToV, {"F3 C4 F4 A4", "G2 G3 D4 B4"}},
         {CMajor, ivToV, {"F3 C4 F4 A4", "G3 G3 D4 B4"}}},
        {"saut de plus d'une octave (basse)", {CMajor, ivToV, {"F2 C4 F4 A4", "G3 G3 D4 B4"}},
         {CMajor, ivToV, {"F3 C4 F4 A4", "G3 G3 D4 B4"}}},
        // An octave leap is none: the bass of V drops from sol3 to sol2.
        {"saut de plus d'une octave (basse)", {CMajor, ivToV, {"F2 C4 F4 A4", "G3 G3 D4 B4"}},
         {CMajor, {{5, Major5}, {5, Major5}}, {"G3 B3 D4 G4", "G2 B3 D4 G4"}}},
    });
}

// A marche's copies repeat the model a step lower in the outer voices: do majeur, I IV7 | VII
// III7 | VI II7 | V7 I, the seventh prepared and resolved in each link; the faulty one's
// soprano leaves the model at the second copy.
TEST(VoiceLeadingCheck, marcheRepeatsItsModel)
{
    const std::vector<ChordInKey> marche = {{1, Major5}, {4, 21}, {7, 25}, {3, 13}, {6, Minor5}, {2, 13},
                                            {5, Dominant7}, {1, Major5}};
    const Marche model = {0, 2, 3};
    const std::vector<const char *> written = {"C3 C4 G4 E5", "F3 C4 A4 E5", "B2 D4 F4 D5", "E3 G3 E4 D5",
                                               "A2 A3 E4 C5", "D3 A3 F4 C5", "G2 G3 F4 B4", "C3 G3 E4 C5"};
    std::vector<FourVoices> v;
    for (const char *text : written)
        v.push_back(voices(text));
    std::string faults;
    for (const auto &f : voiceLeadingFaults(CMajor, marche, v, model))
        faults += f + "\n";
    EXPECT_EQ(faults, "");
    v[4] = voices("A2 A3 C4 E4");
    v[5] = voices("D3 A3 C4 F4");
    faults.clear();
    for (const auto &f : voiceLeadingFaults(CMajor, marche, v, model))
        faults += f + "\n";
    EXPECT_NE(faults.find("accord 5 : la marche ne reproduit pas son modèle (soprano)"), std::string::npos) << faults;
    // Without the marche the same writing is judged by the other rules alone.
    for (const auto &f : voiceLeadingFaults(CMajor, marche, v))
        EXPECT_EQ(f.find("marche"), std::string::npos) << f;
}
