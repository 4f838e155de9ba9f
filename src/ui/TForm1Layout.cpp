/*
 * Lays out the trainer's window as data: one table gives the controls with their kind, place, look
 * and text, and a second list puts the buttons in focus order. Both come with a length so that a
 * loop elsewhere can walk them. The two are tied by name alone, so a button renamed in one must be
 * renamed in the other.
 */
#include "ui/TForm1Layout.h"

namespace accords {

// Places are left, top, width, height: BitBtn1 covers x 534 up to 571.
const ControlSpec TForm1Layout[] = {
    {"Bevel3", ControlKind::Frame, {3, 4, 633, 473}, LabelLook::None, "", true},
    {"Label3", ControlKind::Label, {39, 425, 0, 0}, LabelLook::Score, "", true},
    {"Label4", ControlKind::Label, {39, 441, 0, 0}, LabelLook::Score, "", true},
    {"Label2", ControlKind::Label, {158, 402, 0, 0}, LabelLook::Setting, "", true},
    {"Label5", ControlKind::Label, {39, 457, 0, 0}, LabelLook::Score, "", true},
    {"Label6", ControlKind::Label, {215, 425, 0, 0}, LabelLook::Score, "", true},
    {"Label7", ControlKind::Label, {215, 441, 0, 0}, LabelLook::Score, "", true},
    {"Label8", ControlKind::Label, {215, 457, 0, 0}, LabelLook::Score, "", true},
    {"Label9", ControlKind::Label, {278, 402, 0, 0}, LabelLook::Setting, "", true},
    {"Label11", ControlKind::Label, {190, 13, 265, 16}, LabelLook::Title, "  Reconnaissance auditive d'accords  ", true},
    {"Image1", ControlKind::Picture, {29, 0, 587, 0}, LabelLook::None, "", true},
    {"Shape1", ControlKind::Highlight, {0, 0, 72, 37}, LabelLook::None, "", false},
    {"BitBtn1", ControlKind::GlyphButton, {534, 417, 37, 37}, LabelLook::None, "", true},
    {"BitBtn3", ControlKind::GlyphButton, {482, 418, 37, 37}, LabelLook::None, "", false},
    {"BitBtn4", ControlKind::GlyphButton, {437, 418, 37, 37}, LabelLook::None, "", false},
    {"BitBtn5", ControlKind::GlyphButton, {607, 9, 25, 25}, LabelLook::None, "", true},
    {"Button25", ControlKind::TextButton, {20, 401, 133, 19}, LabelLook::None, "Paramètres", true},
};
// sizeof needs the complete array, so the count is taken here and follows any row added.
const int TForm1LayoutSize = static_cast<int>(sizeof TForm1Layout / sizeof TForm1Layout[0]);

// Not the order on screen: BitBtn1 at x 534 comes before BitBtn3 at 482 and BitBtn4 at 437.
const char *const TForm1FocusOrder[] = {"BitBtn1", "BitBtn3", "BitBtn4", "BitBtn5", "Button25"};
const int TForm1FocusOrderSize = static_cast<int>(sizeof TForm1FocusOrder / sizeof TForm1FocusOrder[0]);

} // namespace accords
