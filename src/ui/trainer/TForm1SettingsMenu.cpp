// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/TForm1.h"

#include "trainer/SeriesSettings.h"
#include "trainer/TrainerState.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace accords {

namespace {
// Builds the settings popup, opens it beside its button and turns a choice into a new series.
// Building must come first, since opening uses the menu it creates. A choice edits one field of a
// copy of the engine's current settings and hands the whole copy to finishSeries, so the other
// fields carry over.
const char *const HyphenRow = "--------------------------------"; // 32 hyphen-minus
} // namespace

void TForm1::buildSettingsMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The length is passed explicitly because a string_view need not end in a null. The text is
    // read as UTF-8 for its accents, the object name as Latin-1.
    const auto entry = [this](const char *name, std::string_view text, bool enabled) {
        QAction *action = PopupMenu1->addAction(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        return action;
    };
    const auto family = [](Category category) { return familyWording(category).menuText; };
    // The category named here must match the one set by this entry's click handler, as the entry
    // names do not tell which family they stand for.
    Ascendants1 = entry("Ascendants1", family(Category::Triads), true);
    Descendants1 = entry("Descendants1", family(Category::DominantSevenths), false);
    Ascendantsetdescendants1 = entry("Ascendantsetdescendants1", family(Category::SpeciesSevenths), false);
    Simultans1 = entry("Simultans1", family(Category::DiminishedSevenths), false);
    N2 = entry("N2", family(Category::DominantNinths), false);
    N1 = entry("N1", family(Category::Everything), false);
    // An ordinary enabled action rather than a QMenu separator, so it can be picked like the
    // others.
    Facile4intervalles1 = entry("Facile4intervalles1", HyphenRow, true);
    const auto width = [](VoicingWidth w) { return voicingWidthWording(w).menuText; };
    reduites = entry("reduites", width(VoicingWidth::Close), true);
    moyennes = entry("moyennes", width(VoicingWidth::Medium), false);
    Larges = entry("Larges", width(VoicingWidth::Wide), false);
    SurMesure1 = entry("SurMesure1", HyphenRow, true);
    // False gives the wording for PlayingStyle::Block, true the one for PlayingStyle::Arpeggiated.
    plaques = entry("plaques", playingStyleText(false), false);
    arpeg = entry("arpeg", playingStyleText(true), true);
    N3 = entry("N3", HyphenRow, true);
    Barmezro1 = entry("Barmezro1", "Barème à zéro", true);
    Choixdutimbre = entry("Choixdutimbre", "Choix du timbre", false);
}

QPoint TForm1::settingsMenuPosition() const
{
    // With the window's geometry at (100, 300) and the button at (50, 250), the menu opens at
    // (140, 340).
    return QPoint(geometry().left() + Button25->x() - 10, geometry().top() + Button25->y() - 210);
}

void TForm1::Button25Click()
{
    // popup returns at once, without waiting for a choice.
    PopupMenu1->popup(settingsMenuPosition());
}

// The change runs before this returns, so a temporary lambda is enough. Choosing the value already
// in force still calls finishSeries, as nothing compares old and new.
void TForm1::chooseSettings(const std::function<void(SeriesSettings &)> &change)
{
    SeriesSettings next = m_engine.seriesSettings();
    change(next);
    m_engine.finishSeries(next);
}

void TForm1::Ascendants1Click() { chooseSettings([](SeriesSettings &s) { s.category = Category::Triads; }); }
void TForm1::Descendants1Click() { chooseSettings([](SeriesSettings &s) { s.category = Category::DominantSevenths; }); }
void TForm1::Ascendantsetdescendants1Click() { chooseSettings([](SeriesSettings &s) { s.category = Category::SpeciesSevenths; }); }
void TForm1::Simultans1Click() { chooseSettings([](SeriesSettings &s) { s.category = Category::DiminishedSevenths; }); }
void TForm1::N2Click() { chooseSettings([](SeriesSettings &s) { s.category = Category::DominantNinths; }); }
void TForm1::N1Click() { chooseSettings([](SeriesSettings &s) { s.category = Category::Everything; }); }
void TForm1::reduitesClick() { chooseSettings([](SeriesSettings &s) { s.width = VoicingWidth::Close; }); }
void TForm1::moyennesClick() { chooseSettings([](SeriesSettings &s) { s.width = VoicingWidth::Medium; }); }
void TForm1::LargesClick() { chooseSettings([](SeriesSettings &s) { s.width = VoicingWidth::Wide; }); }
void TForm1::plaquesClick() { chooseSettings([](SeriesSettings &s) { s.style = PlayingStyle::Block; }); }
void TForm1::arpegClick() { chooseSettings([](SeriesSettings &s) { s.style = PlayingStyle::Arpeggiated; }); }

void TForm1::Barmezro1Click()
{
    // Passes no settings, unlike chooseSettings.
    m_engine.finishSeries();
}

} // namespace accords
