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
const char *const HyphenRow = "--------------------------------"; // 32 hyphen-minus
} // namespace

void TForm1::buildSettingsMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto entry = [this](const char *name, std::string_view text, bool enabled) {
        QAction *action = PopupMenu1->addAction(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        return action;
    };
    const auto family = [](int category) { return familyWording(category).menuText; };
    Ascendants1 = entry("Ascendants1", family(1), true);
    Descendants1 = entry("Descendants1", family(2), false);
    Ascendantsetdescendants1 = entry("Ascendantsetdescendants1", family(3), false);
    Simultans1 = entry("Simultans1", family(4), false);
    N2 = entry("N2", family(5), false);
    N1 = entry("N1", family(6), false);
    Facile4intervalles1 = entry("Facile4intervalles1", HyphenRow, true);
    const auto width = [](int positionMode) { return voicingWidthWording(positionMode).menuText; };
    reduites = entry("reduites", width(1), true);
    moyennes = entry("moyennes", width(2), false);
    Larges = entry("Larges", width(3), false);
    SurMesure1 = entry("SurMesure1", HyphenRow, true);
    plaques = entry("plaques", playingStyleText(false), false);
    arpeg = entry("arpeg", playingStyleText(true), true);
    N3 = entry("N3", HyphenRow, true);
    Barmezro1 = entry("Barmezro1", "Barème à zéro", true);
    Choixdutimbre = entry("Choixdutimbre", "Choix du timbre", false);
}

QPoint TForm1::settingsMenuPosition() const
{
    return QPoint(geometry().left() + Button25->x() - 10, geometry().top() + Button25->y() - 210);
}

void TForm1::Button25Click()
{
    PopupMenu1->popup(settingsMenuPosition());
}

void TForm1::chooseCategory(int category)
{
    if (!seriesMayEnd())
        return;
    m_state.Category = category;
    m_state.ChordTypeCount = familyWording(category).chordTypeCount;
    init();
    affiche();
}

void TForm1::choosePositionMode(int positionMode)
{
    if (!seriesMayEnd())
        return;
    m_state.PositionMode = positionMode;
    setLabelText(Label2, std::string(voicingWidthWording(positionMode).labelText));
    init();
}

void TForm1::chooseStyle(bool arpeggiated)
{
    if (!seriesMayEnd())
        return;
    m_state.Arpeggiated = arpeggiated;
    setLabelText(Label9, std::string(playingStyleLabel(arpeggiated)));
    init();
}

void TForm1::Ascendants1Click() { chooseCategory(1); }
void TForm1::Descendants1Click() { chooseCategory(2); }
void TForm1::Ascendantsetdescendants1Click() { chooseCategory(3); }
void TForm1::Simultans1Click() { chooseCategory(4); }
void TForm1::N2Click() { chooseCategory(5); }
void TForm1::N1Click() { chooseCategory(6); }
void TForm1::reduitesClick() { choosePositionMode(1); }
void TForm1::moyennesClick() { choosePositionMode(2); }
void TForm1::LargesClick() { choosePositionMode(3); }
void TForm1::plaquesClick() { chooseStyle(false); }
void TForm1::arpegClick() { chooseStyle(true); }

void TForm1::Barmezro1Click()
{
    if (!seriesMayEnd())
        return;
    init();
}

// ---- What the additions may ask (TrainerControl)

bool TForm1::applySettings(const SeriesSettings &settings)
{
    if (!seriesMayEnd())
        return false;
    m_state.Category = settings.category;
    m_state.ChordTypeCount = settings.chordTypeCount();
    m_state.PositionMode = settings.positionMode;
    setLabelText(Label2, std::string(voicingWidthWording(settings.positionMode).labelText));
    m_state.Arpeggiated = settings.arpeggiated;
    setLabelText(Label9, std::string(playingStyleLabel(settings.arpeggiated)));
    init();
    affiche();
    return true;
}

bool TForm1::finishSeries()
{
    if (!seriesMayEnd())
        return false;
    init();
    return true;
}

void TForm1::setQuestionOrder(const std::vector<int> &chordTypes)
{
    m_engine.setQuestionOrder(chordTypes);
}

void TForm1::addTrainerObserver(TrainerObserver &observer)
{
    m_engine.addObserver(observer);
}

void TForm1::removeTrainerObserver(TrainerObserver &observer)
{
    m_engine.removeObserver(observer);
}

} // namespace accords
