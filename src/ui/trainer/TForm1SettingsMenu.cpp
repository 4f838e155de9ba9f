// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/TForm1.h"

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
    const auto entry = [this](const char *name, const char *text, bool enabled) {
        QAction *action = PopupMenu1->addAction(QString::fromUtf8(text));
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        return action;
    };
    Ascendants1 = entry("Ascendants1", "Accords parfaits", true);
    Descendants1 = entry("Descendants1", "+ Septièmes de dominante", false);
    Ascendantsetdescendants1 = entry("Ascendantsetdescendants1", "+ Septièmes d'espèces", false);
    Simultans1 = entry("Simultans1", "+ 5te Dim et 7me Dim", false);
    N2 = entry("N2", "+ Neuvièmes de dominante", false);
    N1 = entry("N1", "+ Retards et divers", false);
    Facile4intervalles1 = entry("Facile4intervalles1", HyphenRow, true);
    reduites = entry("reduites", "Positions réduites", true);
    moyennes = entry("moyennes", "Positions moyennes", false);
    Larges = entry("Larges", "Positions larges", false);
    SurMesure1 = entry("SurMesure1", HyphenRow, true);
    plaques = entry("plaques", "Accords plaqués", false);
    arpeg = entry("arpeg", "Accords arpégés", true);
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

void TForm1::chooseCategory(int category, int chordTypeCount)
{
    if (m_state.QuestionCount > 0 && !Sauveresul())
        return;
    m_state.Category = category;
    m_state.ChordTypeCount = chordTypeCount;
    init();
    affiche();
}

void TForm1::choosePositionMode(int positionMode, const char *labelText)
{
    if (m_state.QuestionCount > 0 && !Sauveresul())
        return;
    m_state.PositionMode = positionMode;
    setLabelText(Label2, labelText);
    init();
}

void TForm1::chooseStyle(bool arpeggiated, const char *labelText)
{
    if (m_state.QuestionCount > 0 && !Sauveresul())
        return;
    m_state.Arpeggiated = arpeggiated;
    setLabelText(Label9, labelText);
    init();
}

void TForm1::Ascendants1Click() { chooseCategory(1, 8); }
void TForm1::Descendants1Click() { chooseCategory(2, 12); }
void TForm1::Ascendantsetdescendants1Click() { chooseCategory(3, 24); }
void TForm1::Simultans1Click() { chooseCategory(4, 28); }
void TForm1::N2Click() { chooseCategory(5, 36); }
void TForm1::N1Click() { chooseCategory(6, 40); }
void TForm1::reduitesClick() { choosePositionMode(1, " Positions réduites "); }
void TForm1::moyennesClick() { choosePositionMode(2, " Positions moyennes "); }
void TForm1::LargesClick() { choosePositionMode(3, " Positions larges "); }
void TForm1::plaquesClick() { chooseStyle(false, " Accords plaqués "); }
void TForm1::arpegClick() { chooseStyle(true, " Accords arpégés "); }

void TForm1::Barmezro1Click()
{
    if (m_state.QuestionCount > 0 && !Sauveresul())
        return;
    init();
}

} // namespace accords
