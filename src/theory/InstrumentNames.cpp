// SPDX-License-Identifier: GPL-3.0-or-later
// The 128 General MIDI instruments by their French names, and an instrument as the trainer writes it.
#include "theory/InstrumentNames.h"

#include <array>
#include <charconv>

namespace accords {

namespace {

// In program order, from 1. The names a French orchestra or music shop gives them; the
// synthesizer families (81 to 104) keep the words French musicians use for them.
constexpr std::array<std::string_view, 128> FrenchNames = {
    // Pianos
    "Piano acoustique", "Piano brillant", "Piano électrique à queue", "Piano bastringue",
    "Piano électrique 1", "Piano électrique 2", "Clavecin", "Clavinet",
    // Percussions chromatiques
    "Célesta", "Glockenspiel", "Boîte à musique", "Vibraphone",
    "Marimba", "Xylophone", "Cloches tubulaires", "Tympanon",
    // Orgues
    "Orgue à tirettes", "Orgue percussif", "Orgue rock", "Orgue d'église",
    "Harmonium", "Accordéon", "Harmonica", "Bandonéon",
    // Guitares
    "Guitare classique", "Guitare folk", "Guitare électrique jazz", "Guitare électrique claire",
    "Guitare électrique étouffée", "Guitare saturée", "Guitare avec distorsion", "Harmoniques de guitare",
    // Basses
    "Basse acoustique", "Basse électrique aux doigts", "Basse électrique au médiator", "Basse sans frettes",
    "Basse slap 1", "Basse slap 2", "Basse synthétique 1", "Basse synthétique 2",
    // Cordes
    "Violon", "Alto", "Violoncelle", "Contrebasse",
    "Cordes en trémolo", "Cordes en pizzicato", "Harpe", "Timbales",
    // Ensembles
    "Ensemble de cordes 1", "Ensemble de cordes 2", "Cordes synthétiques 1", "Cordes synthétiques 2",
    "Chœur « aah »", "Voix « ooh »", "Voix synthétique", "Coup d'orchestre",
    // Cuivres
    "Trompette", "Trombone", "Tuba", "Trompette bouchée",
    "Cor d'harmonie", "Ensemble de cuivres", "Cuivres synthétiques 1", "Cuivres synthétiques 2",
    // Anches
    "Saxophone soprano", "Saxophone alto", "Saxophone ténor", "Saxophone baryton",
    "Hautbois", "Cor anglais", "Basson", "Clarinette",
    // Flûtes
    "Piccolo", "Flûte", "Flûte à bec", "Flûte de Pan",
    "Bouteille soufflée", "Shakuhachi", "Sifflet", "Ocarina",
    // Synthétiseurs solistes
    "Solo synthétique carré", "Solo synthétique en dents de scie", "Solo synthétique calliope",
    "Solo synthétique chiffé", "Solo synthétique charang", "Solo synthétique voix",
    "Solo synthétique en quintes", "Solo synthétique basse et solo",
    // Nappes
    "Nappe new age", "Nappe chaude", "Nappe polysynthé", "Nappe chœur",
    "Nappe archet", "Nappe métallique", "Nappe halo", "Nappe en balayage",
    // Effets
    "Effet pluie", "Effet bande sonore", "Effet cristal", "Effet atmosphère",
    "Effet brillance", "Effet gobelins", "Effet échos", "Effet science-fiction",
    // Instruments du monde
    "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Cornemuse", "Violon populaire", "Shehnai",
    // Percussions
    "Clochettes", "Agogo", "Steel drum", "Wood-block",
    "Taiko", "Tom mélodique", "Tambour synthétique", "Cymbale inversée",
    // Bruitages
    "Bruit de frette", "Souffle", "Bord de mer", "Chant d'oiseau",
    "Sonnerie de téléphone", "Hélicoptère", "Applaudissements", "Coup de feu",
};

} // namespace

// Programs count from 1 here, as in the table, not from 0 as in the MIDI message. The view
// returned points at a string literal, so it stays valid for the whole run and the caller has
// nothing to free.
std::string_view generalMidiName(int program)
{
    // Numbers outside 1 .. 128 give an empty view, which `instrumentText` takes as having no name
    // to add.
    if (program < 1 || program > static_cast<int>(FrenchNames.size()))
        return {};
    return FrenchNames[static_cast<std::size_t>(program - 1)];
}

// Builds the text in up to three parts: the number, the French name if the program has one, and
// the source's own name in brackets if it adds something. Program 41 with the source name
// "Strings" gives "41 – Violon [Strings]"; program 200 without a source name gives just "200".
std::string instrumentText(int program, std::string_view sourceName)
{
    // Twelve characters hold any 32-bit int, the longest being "-2147483648" with eleven, so the
    // conversion cannot run out of room and its error code is not looked at.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, program).ptr;
    // `to_chars` writes no terminating zero; the string must be built from the two pointers.
    std::string text(digits, end);
    const std::string_view name = generalMidiName(program);
    if (!name.empty())
        text.append(" – ").append(name);
    // The comparison is exact, so a source name differing only in case or accents still appears in
    // brackets. For a program outside the table `name` is empty, and any source name given is
    // shown straight after the number, as in "200 [Strings]".
    if (!sourceName.empty() && sourceName != name)
        text.append(" [").append(sourceName).append("]");
    return text;
}

} // namespace accords
