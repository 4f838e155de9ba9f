// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

namespace accords {

namespace {

// An option that takes a value: "--name VALUE" or "--name=VALUE". A next argument that is an
// option ("--full") is not taken as the value: "--name=--VALUE" says so when meant.
bool takeValue(const std::vector<std::string> &arguments, std::size_t &i, const std::string &name, std::string &value,
               std::string &error)
{
    const std::string &argument = arguments[i];
    if (argument == name) {
        if (i + 1 >= arguments.size() || arguments[i + 1].empty() || arguments[i + 1].rfind("--", 0) == 0) {
            error = "l'option " + name + " demande une valeur";
            return true;
        }
        value = arguments[++i];
        return true;
    }
    const std::string withEquals = name + "=";
    if (argument.rfind(withEquals, 0) == 0) {
        value = argument.substr(withEquals.size());
        if (value.empty())
            error = "l'option " + name + " demande une valeur";
        return true;
    }
    return false;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string> &arguments)
{
    CommandLine result;
    bool help = false;
    bool version = false;
    bool listPorts = false;
    bool stats = false;
    bool progressions = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        std::string error;
        if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--list-midi-ports") {
            listPorts = true;
        } else if (argument == "--stats") {
            stats = true;
        } else if (argument == "--progressions") {
            progressions = true;
        } else if (argument == "--dictee") {
            result.dictation = true;
        } else if (argument == "--full") {
            result.full = true;
        } else if (argument == "--today") {
            result.full = true;
            result.today = true;
        } else if (takeValue(arguments, i, "--midi-port", result.midiPort, error)
                   || takeValue(arguments, i, "--soundfont", result.soundfont, error)
                   || takeValue(arguments, i, "--midi-input", result.midiInput, error)) {
            if (!error.empty()) {
                result.action = CommandLine::Action::Error;
                result.error = error;
                return result;
            }
        } else {
            result.action = CommandLine::Action::Error;
            result.error = "option inconnue : " + argument;
            return result;
        }
    }
    if (!result.midiPort.empty() && !result.soundfont.empty()) {
        result.action = CommandLine::Action::Error;
        result.error = "--midi-port et --soundfont ne vont pas ensemble";
    } else if (help) {
        result.action = CommandLine::Action::Help;
    } else if (version) {
        result.action = CommandLine::Action::Version;
    } else if (listPorts) {
        result.action = CommandLine::Action::ListMidiPorts;
    } else if (stats) {
        result.action = CommandLine::Action::Stats;
    } else if (progressions || result.dictation) {
        result.action = CommandLine::Action::Progressions;
    }
    return result;
}

std::string usageText(const std::string &programName)
{
    return "Usage : " + programName + " [OPTION]...\n"
           "Reconnaissance auditive d'accords : un accord est joué, cliquez son chiffrage dans la grille.\n"
           "\n"
           "  --midi-port NOM      joue sur le port MIDI externe NOM au lieu du synthétiseur\n"
           "                       intégré : « jack:NOM » pour un port JACK, « alsa:NOM » ou NOM\n"
           "                       pour le séquenceur ALSA ; le nom complet affiché par\n"
           "                       --list-midi-ports, ou une partie qui ne désigne qu'un port\n"
           "  --midi-input NOM     répond en jouant les accords sur un clavier MIDI branché au\n"
           "                       port d'entrée NOM (noms comme pour --midi-port) ; les notes\n"
           "                       jouées sonnent aussi avec le timbre de l'entraînement\n"
           "  --list-midi-ports    affiche les ports MIDI externes, un par ligne sous la forme\n"
           "                       que prend --midi-port, puis les ports d'entrée (pour\n"
           "                       --midi-input) précédés de « entrée » (« Aucun port MIDI »\n"
           "                       s'il n'y en a aucun), et quitte\n"
           "  --soundfont FICHIER  joue avec une autre banque de sons (.sf2)\n"
           "  --stats              ouvre les statistiques des réponses enregistrées, sans son\n"
           "  --progressions       ouvre l'exercice « Enchaînements » : une cadence donne la\n"
           "                       tonalité, puis un enchaînement à quatre voix dont on nomme\n"
           "                       chaque accord par son degré et son chiffrage\n"
           "  --dictee             ouvre « Enchaînements » en dictée : on écrit la basse, le\n"
           "                       soprano et les chiffrages de ce qu'on entend\n"
           "  --full               entraînement complet : toutes les catégories, positions et\n"
           "                       styles, le choix du timbre, les enchaînements (menu\n"
           "                       Paramètres), et les réglages gardés d'une séance à l'autre\n"
           "                       dans ~/.config/Vellarinde/Accords.conf\n"
           "  --today              ouvre l'entraînement complet sur la « Séance du jour » : les\n"
           "                       accords à revoir aujourd'hui et quelques nouveaux\n"
           "  --help               affiche cette aide et quitte\n"
           "  --version            affiche la version et quitte\n"
           "\n"
           "Sans option, le son vient du synthétiseur intégré avec la banque General MIDI de Debian.\n"
           "Les résultats s'ajoutent à ~/Vellarinde/Résultats.txt ; chaque réponse est aussi gardée\n"
           "dans ~/.local/share/accords/history.sqlite (ou sous $XDG_DATA_HOME).\n";
}

std::string versionText(const std::string &version)
{
    return "Accords " + version + "\n"
           "Copyright © 2026 les développeurs d'Accords\n"
           "Licence GPLv3+ : GNU GPL version 3 ou ultérieure <https://gnu.org/licenses/gpl.html>.\n"
           "Ceci est un logiciel libre : vous êtes libre de le modifier et de le redistribuer.\n"
           "Il n'est accompagné d'AUCUNE GARANTIE, dans les limites permises par la loi.\n";
}

} // namespace accords
