// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace accords {

// The answer grid picture as drawn by renderAnswerGridPicture(), in the form of
// answerGridPictureBits(), Base64-encoded.
extern const char AnswerGridPictureBase64[];

} // namespace accords
