// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/statistics/ConfusionHeatMap.h"

#include "theory/ChordTypeNames.h"
#include "base/DecimalText.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <set>

namespace accords {

namespace {

constexpr int LegendWidth = 110;
constexpr int MaximumCell = 26;
constexpr int MinimumCell = 10;
constexpr int ReadableCell = 16; // smaller cells leave their number to the tooltip
const QColor Lightest(255, 245, 240);
const QColor Darkest(153, 0, 13);
const QColor Thin(215, 215, 215);

QColor blend(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(Lightest.red(), Darkest.red()), mix(Lightest.green(), Darkest.green()),
                  mix(Lightest.blue(), Darkest.blue()));
}

} // namespace

ConfusionHeatMap::ConfusionHeatMap(QWidget *parent) : QWidget(parent)
{
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setMinimumSize(400, 250);
}

void ConfusionHeatMap::setData(const std::vector<std::pair<int, int>> &questionsAsked,
                               const std::vector<Confusion> &confusions)
{
    m_rows.clear();
    m_questions.clear();
    m_counts.clear();
    std::set<int> columns;
    for (const auto &[type, questions] : questionsAsked) {
        m_rows.push_back(type);
        m_questions[type] = questions;
        columns.insert(type);
    }
    bool strip = false;
    m_scaleTop = 0;
    for (const Confusion &c : confusions) {
        m_counts[{c.asked, c.pressed}] = c.count;
        if (c.pressed == 0)
            strip = true;
        else
            columns.insert(c.pressed);
        const int questions = m_questions.count(c.asked) ? m_questions[c.asked] : 0;
        if (questions >= ThinRowQuestions)
            m_scaleTop = std::max(m_scaleTop, static_cast<double>(c.count) / questions);
    }
    // A scale to the next tenth above the strongest share, so that it is read at a glance.
    m_scaleTop = m_scaleTop > 0 ? std::min(1.0, std::ceil(m_scaleTop * 10 - 1e-9) / 10) : 1.0;
    m_columns.assign(columns.begin(), columns.end());
    if (strip)
        m_columns.push_back(0);
    placeCells();
    update();
}

QString ConfusionHeatMap::columnLabel(int pressed) const
{
    return pressed == 0 ? QStringLiteral("hors grille") : QString::fromStdString(figureText(pressed));
}

void ConfusionHeatMap::placeCells()
{
    const QFontMetrics metrics(font());
    m_labelWidth = 0;
    for (const int type : m_rows)
        m_labelWidth = std::max(m_labelWidth, metrics.horizontalAdvance(QString::fromStdString(chordTypeShortName(type))));
    m_labelWidth += 8;
    m_headerHeight = 0;
    for (const int pressed : m_columns)
        m_headerHeight = std::max(m_headerHeight, metrics.horizontalAdvance(columnLabel(pressed)));
    m_headerHeight += 22; // and the axis caption
    const int columns = std::max<int>(1, static_cast<int>(m_columns.size()));
    const int rows = std::max<int>(1, static_cast<int>(m_rows.size()));
    const int across = (width() - m_labelWidth - LegendWidth) / columns;
    const int down = (height() - m_headerHeight - 4) / rows;
    m_cell = std::clamp(std::min(across, down), MinimumCell, MaximumCell);
}

void ConfusionHeatMap::resizeEvent(QResizeEvent *)
{
    placeCells();
}

QSize ConfusionHeatMap::sizeHint() const
{
    return {m_labelWidth + MaximumCell * static_cast<int>(m_columns.size()) + LegendWidth,
            m_headerHeight + MaximumCell * static_cast<int>(m_rows.size()) + 4};
}

QRect ConfusionHeatMap::cellRect(int asked, int pressed) const
{
    const auto row = std::find(m_rows.begin(), m_rows.end(), asked);
    const auto column = std::find(m_columns.begin(), m_columns.end(), pressed);
    if (row == m_rows.end() || column == m_columns.end())
        return {};
    return {m_labelWidth + m_cell * static_cast<int>(column - m_columns.begin()),
            m_headerHeight + m_cell * static_cast<int>(row - m_rows.begin()), m_cell, m_cell};
}

QColor ConfusionHeatMap::cellColour(int asked, int pressed) const
{
    const auto questions = m_questions.find(asked);
    if (questions == m_questions.end() || questions->second < ThinRowQuestions)
        return Thin;
    const auto count = m_counts.find({asked, pressed});
    if (count == m_counts.end() || asked == pressed)
        return Qt::white;
    return blend(static_cast<double>(count->second) / questions->second / m_scaleTop);
}

bool ConfusionHeatMap::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const QPoint at = static_cast<QHelpEvent *>(event)->pos();
    for (const int asked : m_rows) {
        for (const int pressed : m_columns) {
            if (asked == pressed || !cellRect(asked, pressed).contains(at))
                continue;
            const auto count = m_counts.find({asked, pressed});
            const int times = count == m_counts.end() ? 0 : count->second;
            const int questions = m_questions[asked];
            const QString target = pressed == 0 ? QStringLiteral("un clic sous la grille")
                                                 : QString::fromStdString(chordTypeShortName(pressed));
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                               QString::fromStdString(chordTypeShortName(asked)) + QStringLiteral(" pris pour ")
                                   + target + QStringLiteral(" : %1 fois sur %2 question%3").arg(times).arg(questions)
                                                  .arg(questions > 1 ? QStringLiteral("s") : QString()),
                               this);
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

void ConfusionHeatMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (m_rows.empty())
        return;
    const QFontMetrics metrics(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(m_labelWidth, 0, m_cell * static_cast<int>(m_columns.size()), 16),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("pris pour…"));

    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        painter.save();
        const int x = m_labelWidth + m_cell * static_cast<int>(c) + m_cell / 2 + metrics.ascent() / 2 - 1;
        painter.translate(x, m_headerHeight - 4);
        painter.rotate(-90);
        painter.drawText(0, 0, columnLabel(m_columns[c]));
        painter.restore();
    }
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const int asked = m_rows[r];
        const int y = m_headerHeight + m_cell * static_cast<int>(r);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(0, y, m_labelWidth - 6, m_cell), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(chordTypeShortName(asked)));
        for (const int pressed : m_columns) {
            const QRect cell = cellRect(asked, pressed);
            const QColor colour = cellColour(asked, pressed);
            painter.fillRect(cell, colour);
            painter.setPen(QColor(190, 190, 190));
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            if (asked == pressed) {
                painter.drawLine(cell.topLeft(), cell.bottomRight());
                continue;
            }
            const auto count = m_counts.find({asked, pressed});
            if (count == m_counts.end() || m_cell < ReadableCell)
                continue;
            painter.setPen(colour.lightness() < 128 ? Qt::white : (colour == Thin ? Qt::darkGray : Qt::black));
            painter.drawText(cell, Qt::AlignCenter, QString::number(count->second));
        }
    }

    // The colour scale: the darkest colour is m_scaleTop of the row's questions.
    const int legendLeft = m_labelWidth + m_cell * static_cast<int>(m_columns.size()) + 14;
    const int legendTop = m_headerHeight;
    const int legendHeight = std::max(80, std::min(200, m_cell * static_cast<int>(m_rows.size())));
    QLinearGradient gradient(0, legendTop + legendHeight, 0, legendTop);
    gradient.setColorAt(0, blend(0));
    gradient.setColorAt(1, blend(1));
    painter.fillRect(QRect(legendLeft, legendTop, 14, legendHeight), gradient);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(QRect(legendLeft, legendTop, 14, legendHeight).adjusted(0, 0, -1, -1));
    const QString top = QString::fromStdString(decimalText(m_scaleTop * 100, 0, ',')) + QStringLiteral(" %");
    painter.drawText(legendLeft + 18, legendTop + metrics.ascent(), top);
    painter.drawText(legendLeft + 18, legendTop + legendHeight, QStringLiteral("0 %"));
    painter.fillRect(QRect(legendLeft, legendTop + legendHeight + 10, 14, 14), Thin);
    painter.drawText(legendLeft + 18, legendTop + legendHeight + 10 + metrics.ascent(),
                     QStringLiteral("< %1 questions").arg(ThinRowQuestions));
}

} // namespace accords
