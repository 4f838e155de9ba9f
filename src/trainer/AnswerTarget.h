// SPDX-License-Identifier: GPL-3.0-or-later
// One way to answer a window that asks: the MIDI keyboard, the grid's keyboard and the
// learning aids press a cell or a degree through it, never by faking a click or reading a label.
#pragma once

namespace accords {

class AnswerTarget {
public:
    virtual ~AnswerTarget() = default;

    // A press on the answer grid's cell (1 .. 40), judged exactly as a left click on it.
    virtual void answerCell(int cell) = 0;
    // A press of a degree (1 .. 7) of the key; a window that asks no degree ignores it.
    virtual void answerDegree(int /*degree*/) {}
    // Whether a question waits for an answer.
    virtual bool awaitsAnswer() const = 0;
};

} // namespace accords
