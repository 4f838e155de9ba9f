// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/TForm1Layout.h"

namespace accords {

// Describes the trainer's window as data, one row a control, with places counted from the window's
// top-left corner. TForm1::buildControls creates the rows in order, so the order also decides
// stacking: a later control lies above an earlier one, which puts Bevel3 behind the rest and
// Shape1 over Image1. Each name becomes the object name by which the window finds its control
// again.
const ControlLayout TForm1Layout[] = {
    {"Bevel3", ControlKind::Frame, {3, 4, 633, 473}, LabelLook::None, "", true, "", ""},
    {"Label3", ControlKind::Label, {39, 425, 0, 0}, LabelLook::Score, "", true, "Questions", "Nombre de questions posées dans la série"},
    {"Label4", ControlKind::Label, {39, 441, 0, 0}, LabelLook::Score, "", true, "Justes", "Nombre de réponses justes"},
    {"Label2", ControlKind::Label, {158, 402, 0, 0}, LabelLook::Setting, "", true, "Positions", "Largeur des positions des accords"},
    {"Label5", ControlKind::Label, {39, 457, 0, 0}, LabelLook::Score, "", true, "Fausses", "Nombre de clics faux dans la grille"},
    {"Label6", ControlKind::Label, {215, 425, 0, 0}, LabelLook::Score, "", true, "Abandons", "Nombre de questions abandonnées"},
    {"Label7", ControlKind::Label, {215, 441, 0, 0}, LabelLook::Score, "", true, "Réflexion moyenne", "Temps de réflexion moyen en secondes"},
    {"Label8", ControlKind::Label, {215, 457, 0, 0}, LabelLook::Score, "", true, "Note", "Note sur 20 de la série"},
    {"Label9", ControlKind::Label, {278, 402, 0, 0}, LabelLook::Setting, "", true, "Style", "Accords arpégés ou plaqués"},
    {"Label11", ControlKind::Label, {190, 13, 265, 16}, LabelLook::Title, "  Reconnaissance auditive d'accords  ", true, "Reconnaissance auditive d'accords", ""},
    {"Image1", ControlKind::Picture, {29, 0, 587, 0}, LabelLook::None, "", true, "Grille des accords", "Cliquez la case de l'accord entendu"},
    {"Shape1", ControlKind::Highlight, {0, 0, 72, 37}, LabelLook::None, "", false, "", ""},
    {"BitBtn1", ControlKind::GlyphButton, {534, 417, 37, 37}, LabelLook::None, "", true, "Nouvelle question", "Joue un nouvel accord"},
    {"BitBtn3", ControlKind::GlyphButton, {482, 418, 37, 37}, LabelLook::None, "", false, "Abandonner", "Abandonne la question et montre la réponse"},
    {"BitBtn4", ControlKind::GlyphButton, {437, 418, 37, 37}, LabelLook::None, "", false, "Réécouter", "Rejoue l'accord"},
    {"BitBtn5", ControlKind::GlyphButton, {607, 9, 25, 25}, LabelLook::None, "", true, "Fermer", "Enregistre la série et ferme le programme"},
    {"Button25", ControlKind::TextButton, {20, 401, 133, 19}, LabelLook::None, "Paramètres", true, "Paramètres", "Ouvre le menu des réglages"},
};
// Counted from the array itself, so an added row needs no change here: the 17 rows' bytes over one
// row's give 17.
const int TForm1LayoutSize = static_cast<int>(sizeof TForm1Layout / sizeof TForm1Layout[0]);

// Keyboard order, by object name; each must name a row above. Image1 is not in it:
// TForm1::putGridInFocusOrder inserts it between BitBtn1 and BitBtn3. Buttons that start hidden
// keep their place, and Tab passes over them while they are hidden.
const char *const TForm1FocusOrder[] = {"BitBtn1", "BitBtn3", "BitBtn4", "BitBtn5", "Button25"};
const int TForm1FocusOrderSize = static_cast<int>(sizeof TForm1FocusOrder / sizeof TForm1FocusOrder[0]);

} // namespace accords
