// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/progression/VoiceLeadingCheck.h"

#include "theory/progression/VoiceLeadingRules.h"

#include <array>

namespace accords {

namespace {

// Turns a written four-part progression into French fault sentences. voiceLeadingFaults works out
// a ChordContext per chord, then walks the chords in order while the rule functions append
// RuleBreak values for the chord alone, the move into it and the three chords ending there; the
// marche comparison is added on the spot. Each step ends with word, which numbers the chord and
// has words phrase its breaks, so the rules stay apart from their wording. The names below are
// indexed by voice number, from the bass up.
const std::array<const char *, VoiceCount> VoiceNames = {"basse", "ténor", "alto", "soprano"};

// voice must lie between 0 and VoiceCount - 1. A break of the whole chord carries -1, which the
// cast would turn into a huge index, so words may name a voice just for rules that record one.
std::string voiceName(int voice)
{
    return VoiceNames[static_cast<std::size_t>(voice)];
}

std::string pair(const RuleBreak &b)
{
    return voiceName(b.voice) + "/" + voiceName(b.otherVoice);
}

std::string inVoice(const RuleBreak &b)
{
    return " (" + voiceName(b.voice) + ")";
}

std::string words(const RuleBreak &b, const ChordInKey &chord)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a Rule is added. The empty string after the switch serves a value that no case matches.
    switch (b.rule) {
    case Rule::OutOfRange: return voiceName(b.voice) + " hors de sa tessiture";
    case Rule::Crossing: return "croisement " + pair(b);
    case Rule::WideUpperSpacing: return "plus d'une octave " + pair(b);
    case Rule::IncompleteOrForeign: return "accord incomplet ou étranger";
    case Rule::WrongBass: return "mauvaise basse";
    case Rule::LeadingToneDoubled: return "sensible doublée";
    case Rule::SixFourBassNotDoubled: return "quarte et sixte sans la basse doublée";
    // The one wording that depends on the chord: the break itself does not carry the degree.
    case Rule::MajorThirdDoubled:
        return std::string("tierce doublée du ") + degreeNumeral(chord.degree) + " à l'état fondamental";
    case Rule::ConsecutiveOctaves: return "octaves consécutives " + pair(b);
    case Rule::ConsecutiveFifths: return "quintes consécutives " + pair(b);
    case Rule::DirectOctave: return "octave directe " + pair(b);
    case Rule::DirectFifth: return "quinte directe " + pair(b);
    case Rule::LeadingToneNotRising: return "la sensible ne monte pas à la tonique" + inVoice(b);
    case Rule::SecondaryLeadingToneNotRising:
        return "la sensible de la dominante secondaire ne monte pas" + inVoice(b);
    case Rule::SeventhNotFalling: return "septième non résolue" + inVoice(b);
    case Rule::SeventhNotPrepared: return "septième non préparée" + inVoice(b);
    case Rule::ThirdOfSixNotDoubled: return "V–VI : tierce du VI non doublée";
    case Rule::CadentialSixthNotFalling: return "quarte et sixte de cadence : la sixte ne descend pas" + inVoice(b);
    case Rule::CadentialFourthNotFalling:
        return "quarte et sixte de cadence : la quarte ne descend pas" + inVoice(b);
    case Rule::SixFourFourthByLeap: return "quarte de la quarte et sixte attaquée par saut" + inVoice(b);
    case Rule::DiminishedFifthNotInward: return "quinte diminuée non résolue vers l'intérieur " + pair(b);
    case Rule::AugmentedFourthNotOutward: return "quarte augmentée non résolue vers l'extérieur " + pair(b);
    case Rule::FifthOfSeventhNotFalling: return "la quinte du VII ne descend pas par degré conjoint" + inVoice(b);
    case Rule::Overlap: return "chevauchement " + pair(b);
    case Rule::DiminishedToPerfectFifth: return "quinte diminuée suivie d'une quinte juste " + pair(b);
    case Rule::AugmentedSecond: return "saut de seconde augmentée" + inVoice(b);
    case Rule::AugmentedFourth: return "saut de quarte augmentée" + inVoice(b);
    case Rule::AugmentedFifth: return "saut de quinte augmentée" + inVoice(b);
    case Rule::MelodicSeventh: return "saut de septième" + inVoice(b);
    case Rule::LeapOverOctave: return "saut de plus d'une octave" + inVoice(b);
    case Rule::AllVoicesSameDirection: return "les quatre voix dans le même sens";
    case Rule::DiminishedLeapNotTurningBack: return "saut diminué sans retour vers l'intérieur" + inVoice(b);
    case Rule::PassingSixFourNotByStep:
        return "quarte et sixte de passage : aucune voix ne passe par degrés contre la basse, ou le soprano saute";
    case Rule::MarcheNotRepeated: return "la marche ne reproduit pas son modèle" + inVoice(b);
    }
    return {};
}

// index counts from 0 and the text from 1, so index 2 gives "accord 3".
void word(std::size_t index, const ChordInKey &chord, const std::vector<RuleBreak> &breaks,
          std::vector<std::string> &faults)
{
    for (const RuleBreak &b : breaks)
        faults.push_back("accord " + std::to_string(index + 1) + " : " + words(b, chord));
}

} // namespace

std::vector<std::string> voiceLeadingFaults(const Key &key, const std::vector<ChordInKey> &chords,
                                            const std::vector<FourVoices> &voices, const Marche &marche)
{
    std::vector<std::string> faults;
    // The loop below indexes both lists with the same i, so unequal lengths must end here.
    if (chords.size() != voices.size()) {
        faults.push_back("nombre d'accords différent");
        return faults;
    }
    std::vector<ChordContext> contexts;
    contexts.reserve(chords.size());
    for (const ChordInKey &chord : chords)
        contexts.push_back(chordContext(key, chord));
    std::vector<RuleBreak> breaks;
    for (std::size_t i = 0; i < chords.size(); ++i) {
        // The rule functions append to the list; without this, the faults of earlier chords would
        // be worded again under this number.
        breaks.clear();
        chordBreaks(contexts[i], voices[i], &breaks);
        if (i > 0)
            moveBreaks(contexts[i - 1], contexts[i], voices[i - 1], voices[i], &breaks);
        if (i > 1)
            threeChordBreaks(contexts[i - 2], contexts[i - 1], voices[i - 2], voices[i - 1], voices[i], &breaks);
        // links counts the model too. With first 2, modelLength 2 and links 3, the model is chords
        // 2 and 3, and the copies run from copyStart 4 up to, but not including, marcheEnd 8.
        const auto copyStart = static_cast<std::size_t>(marche.first + marche.modelLength);
        const auto marcheEnd = static_cast<std::size_t>(marche.first + marche.modelLength * marche.links);
        if (marche.links > 1 && i >= copyStart && i < marcheEnd) {
            // Each copy is held against the link just before it, not the first one: in that
            // example chord 6 is compared with chord 4. That is why repeatsModel is asked for a
            // drop of 1 link.
            const std::size_t model = i - static_cast<std::size_t>(marche.modelLength);
            for (int v : {Bass, Soprano}) {
                const auto n = static_cast<std::size_t>(v);
                if (!repeatsModel(contexts[model], voices[model][n], contexts[i], voices[i][n], 1))
                    breaks.push_back({Rule::MarcheNotRepeated, v});
            }
        }
        word(i, chords[i], breaks, faults);
    }
    return faults;
}

} // namespace accords
