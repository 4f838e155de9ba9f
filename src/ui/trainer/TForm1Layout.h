// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>

namespace accords {

enum class ControlKind { Frame, Label, Picture, Highlight, GlyphButton, TextButton };

// How a label looks: its font and colours.
enum class LabelLook {
    None,
    Score,   // label font, red on the window's background
    Setting, // label font, blue on white
    Title,   // title font, white on blue, text centred in a fixed box
};

// One control of the main window. A width or height of 0 means the control sizes itself.
struct ControlLayout {
    const char *name;
    ControlKind kind;
    QRect geometry;
    LabelLook look;
    const char *text; // UTF-8
    bool visible;
    const char *accessibleName;        // UTF-8, for screen readers; empty: none
    const char *accessibleDescription; // UTF-8
};

// The window's controls in drawing order: a later control lies above an earlier one.
extern const ControlLayout TForm1Layout[];
extern const int TForm1LayoutSize;

// The focus order of the buttons.
extern const char *const TForm1FocusOrder[];
extern const int TForm1FocusOrderSize;

constexpr int FormWidth = 640;
constexpr int FormHeight = 480;
constexpr int LabelHeight = 13; // an 8-point label

// The active title bar colour, which the window takes as its background.
inline QColor activeCaptionColour() { return QColor(153, 180, 209); }

} // namespace accords
