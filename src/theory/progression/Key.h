// SPDX-License-Identifier: GPL-3.0-or-later
// A key (tonic and mode) and the pitch classes of its degrees; minor has the raised leading tone.
#pragma once

#include <string>

namespace accords {

enum class Mode { Major, Minor };

struct Key {
    int tonic = 0; // pitch class, C = 0
    Mode mode = Mode::Major;

    friend bool operator==(const Key &, const Key &) = default;
};

// The pitch class of degree (1 .. 7): the major scale, or the harmonic minor scale.
int degreePitchClass(const Key &key, int degree);

// The degree (1 .. 7) whose pitch class is pitchClass, or 0 when it is not in the scale.
int degreeOfPitchClass(const Key &key, int pitchClass);

// The seventh degree, a semitone below the tonic in both modes.
int leadingTone(const Key &key);

// The key's name in French, UTF-8: "ré mineur", "mi♭ majeur".
std::string keyName(const Key &key);

// "major" or "minor", as the history keeps it.
const char *modeWord(Mode mode);

// Degree 1 .. 7 as a Roman numeral: "I" .. "VII".
const char *degreeNumeral(int degree);

} // namespace accords
