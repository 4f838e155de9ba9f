// SPDX-License-Identifier: GPL-3.0-or-later
// The four-voice writer over its whole library: every formula in its 12 keys, ten draws each,
// written without a fault, heard as the chords asked, varied from draw to draw and smooth.
#include "base/RandomSource.h"
#include "theory/progression/FourVoiceRealiser.h"
#include "theory/progression/ProgressionFormulas.h"
#include "theory/progression/VoiceLeadingCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

using namespace accords;

namespace {

constexpr int Draws = 10;

struct LibrarySweep {
    std::vector<std::string> faults; // "formula in key: what is wrong"
    int formulaKeys = 0;
    int formulaKeysAlwaysAlike = 0;             // whose ten draws are one and the same
    std::set<std::string> formulasAlwaysAlike;  // in every key
    int upperMoves = 0;
    int upperLeaps = 0; // moves of a fourth or more
    int commonTones = 0; // upper-voice notes whose pitch class the next chord holds
    int commonTonesKept = 0;
    // The soprano's line.
    int progressions = 0;
    int staticSoprano = 0;     // its range over the progression a whole tone or less
    int vToIEndings = 0;       // progressions ending V (V7) – I
    int endingOnTonic = 0;     // of those, the soprano's last note the tonic
    int withVToI = 0;          // progressions with a move from V (V7) to I
    int licence = 0;           // of those, a leading tone falling in an inner voice
    int sopranoHeldThrice = 0; // a note held over three chords
    int sopranoRocking = 0;    // between two notes over five chords
    int sopranoTritones = 0;
    int tonicsWithoutDoubledRoot = 0; // the first or last chord, I in root position
    int bassSixths = 0;               // a bass leap of a sixth where the third the other way lay in range
};

bool isDominantToTonic(const ChordInKey &from, const ChordInKey &to)
{
    return from.degree == 5 && to.degree == 1;
}

void measureSoprano(const Key &key, const std::vector<ChordInKey> &chords, const std::vector<FourVoices> &voices,
                    LibrarySweep &sweep)
{
    ++sweep.progressions;
    int lowest = 127;
    int highest = 0;
    bool heldThrice = false;
    bool rocking = false;
    bool vToI = false;
    bool licence = false;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        const int s = voices[i][Soprano];
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
        if (i >= 2 && s == voices[i - 1][Soprano] && s == voices[i - 2][Soprano])
            heldThrice = true;
        if (i >= 4 && s == voices[i - 2][Soprano] && s == voices[i - 4][Soprano]
            && voices[i - 1][Soprano] == voices[i - 3][Soprano] && voices[i - 1][Soprano] != s)
            rocking = true;
        if (i >= 1 && std::abs(s - voices[i - 1][Soprano]) == 6)
            ++sweep.sopranoTritones;
        if (i >= 1 && isDominantToTonic(chords[i - 1], chords[i])) {
            vToI = true;
            for (int v : {Tenor, Alto}) {
                const int before = voices[i - 1][static_cast<std::size_t>(v)];
                if (pitchClassOf(before) == leadingTone(key) && voices[i][static_cast<std::size_t>(v)] < before)
                    licence = true;
            }
        }
    }
    sweep.staticSoprano += highest - lowest <= 2 ? 1 : 0;
    sweep.sopranoHeldThrice += heldThrice ? 1 : 0;
    sweep.sopranoRocking += rocking ? 1 : 0;
    sweep.withVToI += vToI ? 1 : 0;
    sweep.licence += licence ? 1 : 0;
    const std::size_t n = chords.size();
    for (std::size_t i : {std::size_t(0), n - 1}) {
        const ChordInKey &c = chords[i];
        if (c.degree != 1 || seventhInterval(c.chordType) != 0 || bassPitchClass(key, c) != rootPitchClass(key, c))
            continue;
        const auto roots = std::count_if(voices[i].begin(), voices[i].end(),
                                         [&](int note) { return pitchClassOf(note) == key.tonic; });
        sweep.tonicsWithoutDoubledRoot += roots < 2 ? 1 : 0;
    }
    for (std::size_t i = 1; i < n; ++i) {
        const int leap = voices[i][Bass] - voices[i - 1][Bass];
        const int otherWay = voices[i][Bass] + (leap > 0 ? -12 : 12);
        if ((std::abs(leap) == 8 || std::abs(leap) == 9) && otherWay >= VoiceRanges[Bass].lowest
            && otherWay <= VoiceRanges[Bass].highest)
            ++sweep.bassSixths;
    }
    if (isDominantToTonic(chords[n - 2], chords[n - 1])) {
        ++sweep.vToIEndings;
        sweep.endingOnTonic += pitchClassOf(voices[n - 1][Soprano]) == key.tonic ? 1 : 0;
    }
}

LibrarySweep sweepLibrary()
{
    LibrarySweep sweep;
    RandomSource random(2024);
    for (const ProgressionFormula &f : progressionFormulas()) {
        int keysAlike = 0;
        for (int tonic = 0; tonic < 12; ++tonic) {
            const Key key = {tonic, f.mode};
            const std::string where = std::string(f.name) + " in " + keyName(key) + ": ";
            std::set<std::vector<FourVoices>> heard;
            for (int draw = 0; draw < Draws; ++draw) {
                const std::vector<FourVoices> voices = realiseInFourVoices(key, f.chords, random, f.marche);
                heard.insert(voices);
                if (voices.size() != f.chords.size()) {
                    sweep.faults.push_back(where + "not written");
                    continue;
                }
                for (const std::string &fault : voiceLeadingFaults(key, f.chords, voices, f.marche))
                    sweep.faults.push_back(where + fault);
                measureSoprano(key, f.chords, voices, sweep);
                for (std::size_t i = 0; i < voices.size(); ++i) {
                    if (chordOfNotes(key, {voices[i].begin(), voices[i].end()}) != f.chords[i])
                        sweep.faults.push_back(where + "chord " + std::to_string(i + 1) + " heard as another");
                    if (i == 0)
                        continue;
                    for (int v = Tenor; v <= Soprano; ++v) {
                        const int before = voices[i - 1][static_cast<std::size_t>(v)];
                        const int after = voices[i][static_cast<std::size_t>(v)];
                        ++sweep.upperMoves;
                        sweep.upperLeaps += std::abs(after - before) >= 5 ? 1 : 0;
                        if (hasPitchClass(chordPitchClasses(key, f.chords[i]), before)) {
                            ++sweep.commonTones;
                            sweep.commonTonesKept += after == before ? 1 : 0;
                        }
                    }
                }
            }
            ++sweep.formulaKeys;
            if (heard.size() == 1) {
                ++sweep.formulaKeysAlwaysAlike;
                ++keysAlike;
            }
        }
        if (keysAlike == 12)
            sweep.formulasAlwaysAlike.insert(std::string(f.name));
    }
    return sweep;
}

const LibrarySweep &librarySweep()
{
    static const LibrarySweep sweep = sweepLibrary();
    return sweep;
}

std::string firstLines(const std::vector<std::string> &lines, std::size_t count = 20)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < count; ++i)
        text += lines[i] + "\n";
    return text;
}

} // namespace

TEST(FourVoiceRealiser, everyFormulaInEveryKeyKeepsEveryRule)
{
    const LibrarySweep &sweep = librarySweep();
    EXPECT_EQ(sweep.faults.size(), 0U) << firstLines(sweep.faults);
    RandomSource random(7);
    for (Mode mode : {Mode::Major, Mode::Minor})
        for (int tonic = 0; tonic < 12; ++tonic) {
            const Key key = {tonic, mode};
            const auto voices = realiseInFourVoices(key, keyCadence(mode), random);
            ASSERT_EQ(voices.size(), 4U) << keyName(key);
            EXPECT_EQ(firstLines(voiceLeadingFaults(key, keyCadence(mode), voices)), "") << keyName(key);
        }
}

// The draw among the realisations near the best: with no margin most formulas would sound
// alike from draw to draw (75 of 708 formula-keys always alike, one formula in every key;
// 26 and none with the margin; 70 of 720 since the soprano's line, the final tonic and the
// prepared sevenths are costed or required too, which narrows the realisations near the best).
TEST(FourVoiceRealiser, drawsDifferFromOneAnother)
{
    const LibrarySweep &sweep = librarySweep();
    EXPECT_LE(sweep.formulaKeysAlwaysAlike * 100, sweep.formulaKeys * 10)
        << sweep.formulaKeysAlwaysAlike << " of " << sweep.formulaKeys << " always alike";
    EXPECT_TRUE(sweep.formulasAlwaysAlike.empty()) << *sweep.formulasAlwaysAlike.begin();
}

// The upper voices move as little as they can: few leaps of a fourth or more (1.3 %; 2.5 %
// when leaps cost no more than steps; 1.9 % since the rules force some: VII6 – I6 with the
// fifth of VII falling, a secondary dominant's leading tone rising), the common tones held
// (88.5 %; 86 % when leaving one costs nothing; 87.4 % once a soprano held costs something,
// so that it sings).
TEST(FourVoiceRealiser, upperVoicesMoveLittleAndHoldCommonTones)
{
    const LibrarySweep &sweep = librarySweep();
    EXPECT_LE(sweep.upperLeaps * 1000, sweep.upperMoves * 20) << sweep.upperLeaps << " of " << sweep.upperMoves;
    EXPECT_GE(sweep.commonTonesKept * 1000, sweep.commonTones * 865)
        << sweep.commonTonesKept << " of " << sweep.commonTones;
}

// The soprano sings: it does not stay within a whole tone, it ends a final V–I on the tonic,
// and the leading tone falls in an inner voice (the licence) only where it cannot rise.
TEST(FourVoiceRealiser, theSopranoSings)
{
    const LibrarySweep &sweep = librarySweep();
    const auto share = [](int part, int whole) { return 100.0 * part / whole; };
    std::printf("static soprano %d / %d (%.1f %%), final V-I on the tonic %d / %d (%.1f %%), licence %d / %d (%.1f %%)\n"
                "held over three chords %d, rocking over five %d, tritones %d, first or last tonic without its "
                "doubled root %d, bass sixths where a third lay in range %d\n",
                sweep.staticSoprano, sweep.progressions, share(sweep.staticSoprano, sweep.progressions),
                sweep.endingOnTonic, sweep.vToIEndings, share(sweep.endingOnTonic, sweep.vToIEndings), sweep.licence,
                sweep.withVToI, share(sweep.licence, sweep.withVToI), sweep.sopranoHeldThrice, sweep.sopranoRocking,
                sweep.sopranoTritones, sweep.tonicsWithoutDoubledRoot, sweep.bassSixths);
    EXPECT_LE(share(sweep.staticSoprano, sweep.progressions), 10.0);
    EXPECT_GE(share(sweep.endingOnTonic, sweep.vToIEndings), 75.0);
    EXPECT_LE(share(sweep.licence, sweep.withVToI), 15.0);
}
