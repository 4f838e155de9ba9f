// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/progression/VoiceLeadingRules.h"

#include "theory/PitchClass.h"
#include "theory/progression/NoteSpelling.h"
#include "theory/progression/ProgressionFormulas.h"

#include <cstdlib>

namespace accords {

namespace {

// Decides which rules of four-part writing a chord, a move or a run of three chords breaks.
// chordContext must come first: it works out the pitch classes, leading tone and spelling that the
// checks read without changing. chordBreaks, moveBreaks and threeChordBreaks then each wrap the
// caller's list in a Breaks, which either collects faults or asks to stop at the first one. Notes
// are semitone numbers held from the bass up, with p, q and r the voices of successive chords;
// harmony is compared by pitch class, melodic intervals by written step.
int countOf(const FourVoices &v, int pitchClass)
{
    int n = 0;
    for (int note : v)
        n += pitchClassOf(note) == pitchClass ? 1 : 0;
    return n;
}

// Adds breaks to out, or tells the caller to stop at the first when there is no out.
class Breaks {
public:
    // out is borrowed, not owned, and may be null; it must outlive this object.
    explicit Breaks(std::vector<RuleBreak> *out) : m_out(out) {}

    // Whether the caller should stop now.
    bool add(Rule rule, int voice = -1, int otherVoice = -1)
    {
        // Recorded before the early return, so that found is right in both modes. Because add
        // answers true just when there is no list, the checks can be written as condition &&
        // breaks.add(...) followed by return true: with a list, the same line records the break
        // and carries on.
        m_found = true;
        if (m_out == nullptr)
            return true;
        m_out->push_back({rule, voice, otherVoice});
        return false;
    }
    bool found() const { return m_found; }

private:
    std::vector<RuleBreak> *m_out;
    bool m_found = false;
};

// A seventh chord in root position may leave out its perfect fifth and double its root: the
// leading tone can then rise in V7 – I with both chords in root position, and a marche's
// sevenths follow one another.
bool isIncompleteSeventh(const ChordContext &chord, const FourVoices &v)
{
    // A diminished or augmented fifth characterises the chord and may not be left out. A chord
    // without a fifth has -1 here and is refused too, which keeps the shift below valid.
    if (chord.seventh < 0 || chord.bass != chord.root || chord.fifth != pitchClassOf(chord.root + 7))
        return false;
    PitchClassSet heard = 0;
    for (int note : v)
        heard = static_cast<PitchClassSet>(heard | (1U << pitchClassOf(note)));
    // The notes heard must be exactly the chord less its fifth, with the root twice. For G7 (7,
    // 11, 2, 5) that is 7, 11 and 5 with two 7s; doubling the third or the seventh instead is
    // refused.
    return heard == static_cast<PitchClassSet>(chord.pitchClasses & ~(1U << chord.fifth)) && countOf(v, chord.root) == 2;
}

// The bass is not compared, so a change of inversion counts as the same harmony. Several rules of
// movement are lifted in that case, since nothing resolves while the chord merely changes
// position.
bool sameHarmony(const ChordContext &from, const ChordContext &to)
{
    return from.chord.degree == to.chord.degree && from.pitchClasses == to.pitchClasses;
}

// The licence of the leading tone: an inner voice of V or V7 in root position may fall to the
// fifth of I in root position (so that both chords are complete). The tritone it belongs to
// then goes unresolved.
bool leadingToneMayFall(const ChordContext &from, const ChordContext &to, int voice, int p, int q)
{
    if (pitchClassOf(p) != from.leadingTone)
        return false;
    // A secondary dominant's leading tone always rises: it is all that makes it one.
    const bool toItsTonic = !from.secondaryDominant && from.chord.degree == 5 && to.chord.degree == 1;
    // In C major, an alto B4 (71) falling to G4 (67) passes: G is the fifth of I. The same fall in
    // the soprano, or with either chord inverted, does not. to.seventh < 0 keeps the licence to a
    // plain tonic chord.
    return toItsTonic && from.bass == from.root && to.bass == to.root && to.seventh < 0
           && (voice == Tenor || voice == Alto) && q < p && pitchClassOf(q) == to.fifth;
}

bool checkLeadingTone(const ChordContext &from, const ChordContext &to, const FourVoices &p, const FourVoices &q,
                      Breaks &breaks)
{
    // The leading tone is held to its resolution when the next chord contains the target, even if
    // that chord is not I: in C major, V to VI still requires B to rise, as VI contains C.
    if (from.leadingTone < 0 || !hasPitchClass(to.pitchClasses, from.leadingTarget) || sameHarmony(from, to))
        return false;
    for (int v = 0; v < VoiceCount; ++v) {
        const auto i = static_cast<std::size_t>(v);
        // The rise must be exactly one semitone in the same voice; reaching the tonic in another
        // octave does not count.
        if (pitchClassOf(p[i]) != from.leadingTone || q[i] == p[i] + 1)
            continue;
        if (leadingToneMayFall(from, to, v, p[i], q[i]))
            continue;
        if (breaks.add(from.secondaryDominant ? Rule::SecondaryLeadingToneNotRising : Rule::LeadingToneNotRising, v))
            return true;
    }
    return false;
}

bool checkSixFour(const ChordContext &from, const ChordContext &to, const FourVoices &p, const FourVoices &q,
                  Breaks &breaks)
{
    // The cadential six-four: its sixth falls to the fifth of V, its fourth to the third.
    if (from.sixFour && from.chord.degree == 1 && to.chord.degree == 5 && !to.secondaryDominant) {
        // Above the bass of a six-four, the sixth is the chord's third and the fourth is its root.
        // In C major, E4 (64) to D4 (62) is a fall of 2 and C4 (60) to B3 (59) a fall of 1, so
        // both pass; a held note, with a fall of 0, breaks the rule.
        for (int v = Tenor; v < VoiceCount; ++v) {
            const auto i = static_cast<std::size_t>(v);
            const int fall = p[i] - q[i];
            const bool byStep = fall == 1 || fall == 2;
            if (pitchClassOf(p[i]) == from.third && !byStep && breaks.add(Rule::CadentialSixthNotFalling, v))
                return true;
            if (pitchClassOf(p[i]) == from.root && !byStep && breaks.add(Rule::CadentialFourthNotFalling, v))
                return true;
        }
    }
    // Every six-four: its fourth held or reached by step.
    if (to.sixFour && !sameHarmony(from, to)) {
        for (int v = Tenor; v < VoiceCount; ++v) {
            const auto i = static_cast<std::size_t>(v);
            // The root of a six-four is the fourth above its bass. Staying put or moving by up to
            // two semitones is accepted, in either direction.
            if (pitchClassOf(q[i]) == to.root && std::abs(q[i] - p[i]) > 2 && breaks.add(Rule::SixFourFourthByLeap, v))
                return true;
        }
    }
    return false;
}

bool checkTritones(const ChordContext &from, const ChordContext &to, const FourVoices &p, const FourVoices &q,
                   Breaks &breaks)
{
    if (sameHarmony(from, to))
        return false;
    for (int i = 0; i < VoiceCount; ++i) {
        for (int j = i + 1; j < VoiceCount; ++j) {
            const auto lo = static_cast<std::size_t>(i);
            const auto hi = static_cast<std::size_t>(j);
            // The remainder lets compound tritones through to the test, such as 18 semitones. If
            // either voice uses the licence of the leading tone, the pair is skipped, since that
            // tone's fall would otherwise be reported here.
            if (p[hi] <= p[lo] || (p[hi] - p[lo]) % 12 != 6 || leadingToneMayFall(from, to, i, p[lo], q[lo])
                || leadingToneMayFall(from, to, j, p[hi], q[hi]))
                continue;
            // Six semitones can be either interval, so the letters decide. B3 to F4 is steps 27 to
            // 31, a difference of 4 and so a diminished fifth; F4 to B4 is 31 to 34, a difference
            // of 3 and so an augmented fourth.
            const int letters = (writtenStep(from, p[hi]) - writtenStep(from, p[lo])) % 7;
            const int before = p[hi] - p[lo];
            // One voice may hold while the other moves, but the distance itself must shrink for
            // the fifth or grow for the fourth. B3–F4 going to C4–E4 goes from 6 semitones to 4
            // and passes.
            const int after = q[hi] - q[lo];
            if (letters == 4 && !(q[hi] <= p[hi] && q[lo] >= p[lo] && after < before)
                && breaks.add(Rule::DiminishedFifthNotInward, i, j))
                return true;
            if (letters == 3 && !(q[hi] >= p[hi] && q[lo] <= p[lo] && after > before)
                && breaks.add(Rule::AugmentedFourthNotOutward, i, j))
                return true;
        }
    }
    // The fifth of VII (of VII7 too, the diminished seventh's) falls by step where the next
    // chord holds the note below; else it at least does not rise.
    if (from.chord.degree == 7 && from.fifth >= 0) {
        const bool stepBelow = hasPitchClass(to.pitchClasses, from.fifth - 1) || hasPitchClass(to.pitchClasses, from.fifth - 2);
        for (int v = 0; v < VoiceCount; ++v) {
            const auto i = static_cast<std::size_t>(v);
            const int fall = p[i] - q[i];
            const bool falls = stepBelow ? (fall == 1 || fall == 2) : fall > 0;
            if (pitchClassOf(p[i]) == from.fifth && !falls && breaks.add(Rule::FifthOfSeventhNotFalling, v))
                return true;
        }
    }
    return false;
}

bool checkMelody(const ChordContext &from, const ChordContext &to, const FourVoices &p, const FourVoices &q,
                 Breaks &breaks)
{
    for (int v = 0; v < VoiceCount; ++v) {
        const auto i = static_cast<std::size_t>(v);
        const int semitones = std::abs(q[i] - p[i]);
        if (semitones == 0)
            continue;
        // Each note is read in the spelling of its own chord. A flat to B is 1 step and 3
        // semitones, an augmented second, whereas a minor third has the same 3 semitones over 2
        // steps.
        const int steps = std::abs(writtenStep(to, q[i]) - writtenStep(from, p[i]));
        // The starting value survives just when no named interval matches and the leap exceeds 12
        // semitones; smaller moves leave through the last branch. The seventh is tested before
        // that branch, or its 9 to 11 semitones would be let through as an ordinary leap.
        Rule rule = Rule::LeapOverOctave;
        if (steps == 1 && semitones == 3)
            rule = Rule::AugmentedSecond;
        else if (steps == 3 && semitones == 6)
            rule = Rule::AugmentedFourth;
        else if (steps == 4 && semitones == 8)
            rule = Rule::AugmentedFifth;
        else if (steps == 6)
            rule = Rule::MelodicSeventh;
        else if (semitones <= 12)
            continue;
        if (breaks.add(rule, v))
            return true;
    }
    return false;
}

} // namespace

// The order of the assignments matters: third and fifth are sought in pitchClasses above root,
// sixFour needs toneCount, seventh and fifth, and a secondary dominant takes its leading tone from
// third.
ChordContext chordContext(const Key &key, const ChordInKey &chord)
{
    ChordContext c;
    c.key = key;
    c.chord = chord;
    c.pitchClasses = chordPitchClasses(key, chord);
    c.bass = bassPitchClass(key, chord);
    c.root = rootPitchClass(key, chord);
    for (int p = 0; p < 12; ++p)
        c.toneCount += hasPitchClass(c.pitchClasses, p) ? 1 : 0;
    for (int p : {3, 4})
        if (hasPitchClass(c.pitchClasses, c.root + p))
            c.third = pitchClassOf(c.root + p);
    // Diminished, perfect and augmented fifths, in semitones above the root. If none is in the
    // chord, fifth stays -1, which never equals a bass pitch class, so sixFour stays false.
    for (int p : {6, 7, 8})
        if (hasPitchClass(c.pitchClasses, c.root + p))
            c.fifth = pitchClassOf(c.root + p);
    c.seventh = seventhPitchClass(key, chord);
    c.secondaryDominant = isSecondaryDominant(chord);
    c.sixFour = c.toneCount == 3 && c.seventh < 0 && c.bass == c.fifth;
    if (c.secondaryDominant) {
        // Its own third leads to the root a fourth higher. For D7 the third is F sharp (6) and the
        // target G, 2 + 5 = 7, whatever the key's leading tone is.
        c.leadingTone = c.third;
        c.leadingTarget = pitchClassOf(c.root + 5);
    } else if ((chord.degree == 5 || chord.degree == 7) && hasPitchClass(c.pitchClasses, leadingTone(key))) {
        // A V or VII that does not contain the key's leading tone gets here with neither field
        // set, and both stay -1: it has nothing to raise.
        c.leadingTone = leadingTone(key);
        c.leadingTarget = key.tonic;
    }
    // Notes foreign to the chord (a faulty writing) as sharps; the chord's own as it spells them.
    static constexpr std::array<int, 12> PlainLetter = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    // Subtracting the natural's pitch class gives the accidental. Pitch class 6 has plain letter 3
    // (F, 5), so 6 - 5 = 1, a sharp.
    static constexpr std::array<int, 7> NaturalPitchClass = {0, 2, 4, 5, 7, 9, 11};
    for (int p = 0; p < 12; ++p) {
        const auto i = static_cast<std::size_t>(p);
        if (hasPitchClass(c.pitchClasses, p)) {
            // Adding 60 turns the pitch class into a real note in the octave of middle C. The
            // letter and accidental are then stored per pitch class and reused by writtenStep in
            // every octave.
            const WrittenNote written = spellChordNote(key, chord, 60 + p);
            c.letter[i] = written.letter;
            c.accidental[i] = written.accidental;
        } else {
            c.letter[i] = PlainLetter[i];
            c.accidental[i] = p - NaturalPitchClass[static_cast<std::size_t>(PlainLetter[i])];
        }
    }
    return c;
}

int writtenStep(const ChordContext &chord, int note)
{
    const auto i = static_cast<std::size_t>(pitchClassOf(note));
    // The accidental is taken off before the octave is found, because a note can sound across the
    // C boundary from where it is written. C flat at 59 becomes 60, hence octave 4 and step 28;
    // dividing 59 directly would put it in octave 3, seven steps too low.
    const int octave = (note - chord.accidental[i]) / 12 - 1;
    return octave * 7 + chord.letter[i];
}

bool chordBreaks(const ChordContext &chord, const FourVoices &v, std::vector<RuleBreak> *out)
{
    Breaks breaks(out);
    for (int voice = 0; voice < VoiceCount; ++voice) {
        const auto &range = VoiceRanges[static_cast<std::size_t>(voice)];
        const int note = v[static_cast<std::size_t>(voice)];
        if ((note < range.lowest || note > range.highest) && breaks.add(Rule::OutOfRange, voice))
            return true;
    }
    for (int voice = 1; voice < VoiceCount; ++voice) {
        const auto i = static_cast<std::size_t>(voice);
        // The comparison is strict, so two voices may share a unison.
        if (v[i] < v[i - 1] && breaks.add(Rule::Crossing, voice - 1, voice))
            return true;
    }
    // Covers tenor–alto and alto–soprano. The distance between bass and tenor is left free.
    for (int voice : {Tenor, Alto}) {
        const auto i = static_cast<std::size_t>(voice);
        if (v[i + 1] - v[i] > WidestUpperSpacing && breaks.add(Rule::WideUpperSpacing, voice, voice + 1))
            return true;
    }
    PitchClassSet heard = 0;
    for (int note : v)
        heard = static_cast<PitchClassSet>(heard | (1U << pitchClassOf(note)));
    // The two sets must be equal, so a missing chord tone and a foreign note give the same break.
    // The sole exception is the seventh chord without its fifth.
    if (heard != chord.pitchClasses && !isIncompleteSeventh(chord, v) && breaks.add(Rule::IncompleteOrForeign))
        return true;
    if (pitchClassOf(v[Bass]) != chord.bass && breaks.add(Rule::WrongBass))
        return true;
    // This asks the key, not chord.leadingTone, which is -1 outside the dominants: the leading
    // tone may not be doubled in other chords that contain it either, such as III in major.
    if (countOf(v, leadingTone(chord.key)) > 1 && breaks.add(Rule::LeadingToneDoubled))
        return true;
    if (chord.sixFour && countOf(v, chord.bass) != 2 && breaks.add(Rule::SixFourBassNotDoubled))
        return true;
    const int degree = chord.chord.degree;
    const bool primaryTriad = !chord.secondaryDominant && (degree == 1 || degree == 4 || degree == 5);
    // On V in root position a doubled third is also the key's leading tone, so with a list both
    // breaks are recorded.
    if (chord.key.mode == Mode::Major && primaryTriad && chord.toneCount == 3 && chord.bass == chord.root
        && countOf(v, chord.third) > 1 && breaks.add(Rule::MajorThirdDoubled))
        return true;
    return breaks.found();
}

bool moveBreaks(const ChordContext &from, const ChordContext &to, const FourVoices &p, const FourVoices &q,
                std::vector<RuleBreak> *out)
{
    Breaks breaks(out);
    std::array<bool, VoiceCount> movedClass{};
    // A leap of an octave keeps the pitch class and does not count as movement. C3–G3 going to
    // C4–G4 is therefore not taken for consecutive fifths, nor is a pair that simply holds.
    for (std::size_t v = 0; v < VoiceCount; ++v)
        movedClass[v] = (q[v] - p[v]) % 12 != 0;
    for (int i = 0; i < VoiceCount; ++i) {
        for (int j = i + 1; j < VoiceCount; ++j) {
            const auto lo = static_cast<std::size_t>(i);
            const auto hi = static_cast<std::size_t>(j);
            // Reduced to within the octave, so a twelfth (19 semitones) counts as a fifth (7), and
            // a unison or double octave as an octave (0).
            const int before = pitchClassOf(p[hi] - p[lo]);
            const int after = pitchClassOf(q[hi] - q[lo]);
            const bool moved = movedClass[lo] || movedClass[hi];
            if (moved && before == after && (before == 0 || before == 7)
                && breaks.add(before == 0 ? Rule::ConsecutiveOctaves : Rule::ConsecutiveFifths, i, j))
                return true;
        }
    }
    // No voice passes the note its neighbour has just left (chevauchement).
    for (int v = Bass; v < Soprano; ++v) {
        const auto lo = static_cast<std::size_t>(v);
        // Strict on both sides: a voice may take the very note its neighbour has just left, but
        // not go beyond it.
        if ((q[lo] > p[lo + 1] || q[lo + 1] < p[lo]) && breaks.add(Rule::Overlap, v, v + 1))
            return true;
    }
    // Hidden fifths and octaves: the outer voices reach one in the same direction, the soprano
    // leaping.
    const int bassMove = q[Bass] - p[Bass];
    const int sopranoMove = q[Soprano] - p[Soprano];
    const int outerBefore = pitchClassOf(p[Soprano] - p[Bass]);
    const int outerAfter = pitchClassOf(q[Soprano] - q[Bass]);
    // A positive product means the same direction. An unchanged interval is left to the
    // consecutive rules above, so it is not reported twice. Bass C3 to D3 (48, 50) under soprano
    // E4 to A4 (64, 69) goes from a tenth to a twelfth with a leap of 5: a direct fifth.
    if (bassMove * sopranoMove > 0 && std::abs(sopranoMove) > 2 && outerBefore != outerAfter
        && (outerAfter == 0 || outerAfter == 7)
        && breaks.add(outerAfter == 0 ? Rule::DirectOctave : Rule::DirectFifth, Bass, Soprano))
        return true;
    if (checkLeadingTone(from, to, p, q, breaks))
        return true;
    // The fall is required just when the next chord offers a note one or two semitones below the
    // seventh. From G7 to C, F must go to E; towards a chord with no such note, the seventh is not
    // judged here.
    if (from.seventh >= 0
        && (hasPitchClass(to.pitchClasses, from.seventh - 1) || hasPitchClass(to.pitchClasses, from.seventh - 2))) {
        for (int v = 0; v < VoiceCount; ++v) {
            const auto i = static_cast<std::size_t>(v);
            const int fall = p[i] - q[i];
            if (pitchClassOf(p[i]) == from.seventh && fall != 1 && fall != 2 && breaks.add(Rule::SeventhNotFalling, v))
                return true;
        }
    }
    // The sevenths of II, IV and the marche's (the chord table's minor, half-diminished and
    // major sevenths, but VII's) are prepared: held in their voice from the chord before.
    const bool prepared = to.chord.chordType >= 13 && to.chord.chordType <= 24 && to.chord.degree != 7;
    if (prepared && to.seventh >= 0 && !sameHarmony(from, to)) {
        for (int v = 0; v < VoiceCount; ++v) {
            const auto i = static_cast<std::size_t>(v);
            // Prepared means the identical note in the same voice: the same pitch class an octave
            // away, or in another voice before, does not count.
            if (pitchClassOf(q[i]) == to.seventh && p[i] != q[i] && breaks.add(Rule::SeventhNotPrepared, v))
                return true;
        }
    }
    // In C major, G to A minor calls for exactly two Cs: one reached by the rising leading tone,
    // the other by a voice moving against the bass.
    if (from.chord.degree == 5 && !from.secondaryDominant && to.chord.degree == 6 && to.toneCount == 3
        && countOf(q, to.third) != 2 && breaks.add(Rule::ThirdOfSixNotDoubled))
        return true;
    // These helpers return true just to stop a search without a list. When breaks are collected
    // they return false even after recording some, so checkTritones still runs after checkSixFour.
    if (checkSixFour(from, to, p, q, breaks) || checkTritones(from, to, p, q, breaks))
        return true;
    for (int v = Tenor; v < VoiceCount; ++v) {
        const auto i = static_cast<std::size_t>(v);
        // B2–F3 going to C3–G3 passes from 6 semitones to 7 above the bass and breaks the rule.
        // Each upper voice is measured against the bass, not against the others.
        if (pitchClassOf(p[i] - p[Bass]) == 6 && pitchClassOf(q[i] - q[Bass]) == 7
            && breaks.add(Rule::DiminishedToPerfectFifth, Bass, v))
            return true;
    }
    if (checkMelody(from, to, p, q, breaks))
        return true;
    // One held voice is enough to clear both flags, since the comparisons are strict.
    bool allUp = true;
    bool allDown = true;
    for (std::size_t i = 0; i < VoiceCount; ++i) {
        allUp = allUp && q[i] > p[i];
        allDown = allDown && q[i] < p[i];
    }
    if ((allUp || allDown) && !sameHarmony(from, to) && breaks.add(Rule::AllVoicesSameDirection))
        return true;
    return breaks.found();
}

bool isDiminishedLeap(const ChordContext &from, const ChordContext &to, int p, int q)
{
    const int semitones = std::abs(q - p);
    const int steps = std::abs(writtenStep(to, q) - writtenStep(from, p));
    // Pairs of written steps and semitones: diminished third, fourth, fifth and seventh. G sharp
    // to C is 3 steps and 4 semitones, a diminished fourth, where a major third would cover the
    // same 4 semitones in 2 steps.
    return (steps == 2 && semitones == 2) || (steps == 3 && semitones == 4) || (steps == 4 && semitones == 6)
           || (steps == 6 && semitones == 9);
}

bool repeatsModel(const ChordContext &modelChord, int model, const ChordContext &chord, int note, int links)
{
    // Written steps are compared, not semitones, so a copy follows the scale: F to E and E to D
    // both count as one step down, though they measure one and two semitones. An altered note on
    // the same line or space also counts as a repeat.
    return writtenStep(chord, note) == writtenStep(modelChord, model) - links;
}

bool threeChordBreaks(const ChordContext &a, const ChordContext &b, const FourVoices &p, const FourVoices &q,
                      const FourVoices &r, std::vector<RuleBreak> *out)
{
    Breaks breaks(out);
    for (int v = 0; v < VoiceCount; ++v) {
        const auto i = static_cast<std::size_t>(v);
        if (!isDiminishedLeap(a, b, p[i], q[i]))
            continue;
        // The third note must lie strictly between the other two. After F4 down to B3 (65, 59), C4
        // (60) passes, whereas holding B3 or going back to F4 does not.
        const bool inward = p[i] < q[i] ? (r[i] > p[i] && r[i] < q[i]) : (r[i] < p[i] && r[i] > q[i]);
        if (!inward && breaks.add(Rule::DiminishedLeapNotTurningBack, v))
            return true;
    }
    // A passing six-four: the bass passes through it by step; a voice passes against it by step
    // (the voice exchange, or a held note's neighbour), and the soprano does not leap.
    const int bassIn = q[Bass] - p[Bass];
    const int bassOut = r[Bass] - q[Bass];
    const auto isStep = [](int semitones) { return semitones != 0 && std::abs(semitones) <= 2; };
    // The bass must move by step into and out of the chord in one direction. A six-four over a
    // held bass, or one that turns back, is not a passing one and skips this rule.
    if (b.sixFour && !sameHarmony(a, b) && isStep(bassIn) && isStep(bassOut) && bassIn * bassOut > 0) {
        bool against = false;
        for (int v = Tenor; v < VoiceCount; ++v) {
            const auto i = static_cast<std::size_t>(v);
            // The same voice must step against the bass on both moves. With the bass on C3, D3, E3
            // (48, 50, 52), a soprano on E4, D4, C4 (64, 62, 60) gives negative products twice and
            // satisfies it.
            against = against || (isStep(q[i] - p[i]) && isStep(r[i] - q[i]) && (q[i] - p[i]) * bassIn < 0
                                   && (r[i] - q[i]) * bassOut < 0);
        }
        const bool sopranoLeaps = std::abs(q[Soprano] - p[Soprano]) > 2 || std::abs(r[Soprano] - q[Soprano]) > 2;
        if ((!against || sopranoLeaps) && breaks.add(Rule::PassingSixFourNotByStep))
            return true;
    }
    return breaks.found();
}

} // namespace accords
