// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/progression/VoiceLeadingCheck.h"

#include <array>
#include <cstdlib>

namespace accords {

namespace {

const std::array<const char *, VoiceCount> VoiceNames = {"basse", "ténor", "alto", "soprano"};

int pc(int note)
{
    return ((note % 12) + 12) % 12;
}

std::string at(std::size_t chord)
{
    return "accord " + std::to_string(chord + 1) + " : ";
}

void checkChord(const Key &key, std::size_t index, const ChordInKey &chord, const FourVoices &v,
                std::vector<std::string> &faults)
{
    for (int voice = 0; voice < VoiceCount; ++voice) {
        const auto &range = VoiceRanges[static_cast<std::size_t>(voice)];
        const int note = v[static_cast<std::size_t>(voice)];
        if (note < range.lowest || note > range.highest)
            faults.push_back(at(index) + VoiceNames[static_cast<std::size_t>(voice)] + " hors de sa tessiture");
    }
    for (int voice = 1; voice < VoiceCount; ++voice) {
        if (v[static_cast<std::size_t>(voice)] < v[static_cast<std::size_t>(voice - 1)])
            faults.push_back(at(index) + "croisement " + VoiceNames[static_cast<std::size_t>(voice - 1)] + "/"
                             + VoiceNames[static_cast<std::size_t>(voice)]);
    }
    if (v[Soprano] - v[Alto] > 12 || v[Alto] - v[Tenor] > 12)
        faults.push_back(at(index) + "plus d'une octave entre voix supérieures");
    const PitchClassSet wanted = chordPitchClasses(key, chord);
    PitchClassSet heard = 0;
    int leading = 0;
    for (int note : v) {
        heard = static_cast<PitchClassSet>(heard | (1U << pc(note)));
        leading += pc(note) == leadingTone(key) ? 1 : 0;
    }
    if (heard != wanted)
        faults.push_back(at(index) + "accord incomplet ou étranger");
    if (pc(v[Bass]) != bassPitchClass(key, chord))
        faults.push_back(at(index) + "mauvaise basse");
    if (leading > 1)
        faults.push_back(at(index) + "sensible doublée");
}

void checkMove(const Key &key, std::size_t index, const ChordInKey &from, const ChordInKey &to,
               const FourVoices &p, const FourVoices &q, std::vector<std::string> &faults)
{
    for (int i = 0; i < VoiceCount; ++i) {
        for (int j = i + 1; j < VoiceCount; ++j) {
            const auto lo = static_cast<std::size_t>(i);
            const auto hi = static_cast<std::size_t>(j);
            const int before = pc(p[hi] - p[lo]);
            const int after = pc(q[hi] - q[lo]);
            const bool moved = pc(p[lo]) != pc(q[lo]) || pc(p[hi]) != pc(q[hi]);
            if (moved && before == after && (before == 0 || before == 7))
                faults.push_back(at(index) + (before == 0 ? "octaves" : "quintes") + " consécutives "
                                 + VoiceNames[lo] + "/" + VoiceNames[hi]);
        }
    }
    if (from.degree == 5 && to.degree == 1 && pc(p[Soprano]) == leadingTone(key)
        && q[Soprano] != p[Soprano] + 1)
        faults.push_back(at(index) + "la sensible du soprano ne monte pas à la tonique");
    const int seventh = seventhPitchClass(key, from);
    if (seventh >= 0) {
        const PitchClassSet next = chordPitchClasses(key, to);
        if (hasPitchClass(next, seventh - 1) || hasPitchClass(next, seventh - 2)) {
            for (std::size_t voice = 0; voice < VoiceCount; ++voice) {
                const int fall = p[voice] - q[voice];
                if (pc(p[voice]) == seventh && fall != 1 && fall != 2)
                    faults.push_back(at(index) + "septième non résolue (" + VoiceNames[voice] + ")");
            }
        }
    }
}

} // namespace

std::vector<std::string> voiceLeadingFaults(const Key &key, const std::vector<ChordInKey> &chords,
                                            const std::vector<FourVoices> &voices)
{
    std::vector<std::string> faults;
    if (chords.size() != voices.size()) {
        faults.push_back("nombre d'accords différent");
        return faults;
    }
    for (std::size_t i = 0; i < chords.size(); ++i) {
        checkChord(key, i, chords[i], voices[i], faults);
        if (i > 0)
            checkMove(key, i, chords[i - 1], chords[i], voices[i - 1], voices[i], faults);
    }
    return faults;
}

} // namespace accords
