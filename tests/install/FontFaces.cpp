// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the font faces the program draws with, as Qt resolves them here: one line each,
// "family<TAB>bold|regular", the family Qt took (not the one asked for). A face that lacks a
// character it is asked to draw prints "family<TAB>...<TAB>lacks U+XXXX". The package test
// finds each face's file and checks that the package depends on the package holding it.
#include "ui/platform/Fonts.h"
#include "ui/progressions/GrandStaffView.h"
#include "ui/trainer/pictures/AnswerGridPicture.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTextStream>

#include <vector>

namespace {

struct Face {
    QFont font;
    std::vector<char32_t> drawn; // characters that must come from this face itself
};

QFont family(const QString &name, bool bold)
{
    QFont font(name);
    font.setPixelSize(13);
    font.setBold(bold);
    return font;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    using namespace accords;
    const std::vector<Face> faces = {
        {windowFont(), {}},
        {labelFont(), {}},
        {titleFont(), {}},
        {family(answerGridTitleFamily(), false), {}},
        {family(answerGridFigureFamily(), true), {}},
        // The written answer's clefs (G, F) and accidentals (double flat, flat, natural,
        // sharp, double sharp), drawn as outlines of this face's glyphs.
        {family(GrandStaffView::musicFamily(), false),
         {U'\U0001D11E', U'\U0001D122', U'\U0001D12B', U'\u266D', U'\u266E', U'\u266F', U'\U0001D12A'}},
        // What the other windows write in: the application's own font.
        {QApplication::font(), {}},
    };
    QTextStream out(stdout);
    for (const Face &face : faces) {
        const QFontInfo info(face.font);
        out << info.family() << '\t' << (info.bold() ? "bold" : "regular");
        const QFontMetrics metrics(face.font);
        for (char32_t c : face.drawn) {
            if (!metrics.inFontUcs4(c))
                out << "\tlacks U+" << QString::number(static_cast<uint>(c), 16).toUpper();
        }
        out << '\n';
    }
    return 0;
}
