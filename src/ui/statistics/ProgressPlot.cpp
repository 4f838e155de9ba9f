// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/statistics/ProgressPlot.h"

#include "base/DecimalText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace accords {

namespace {
constexpr int LeftMargin = 44;
constexpr int TopMargin = 24;
constexpr int RightMargin = 14;
constexpr int BottomMargin = 22;
const QColor LineColour(31, 95, 170);
} // namespace

ProgressPlot::ProgressPlot(const QString &title, char decimalSeparator, QWidget *parent)
    : QWidget(parent), m_title(title), m_decimalSeparator(decimalSeparator)
{
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setMinimumSize(300, 150);
}

void ProgressPlot::setPoints(const std::vector<double> &values, double top, const QString &firstDate,
                             const QString &lastDate)
{
    m_values = values;
    if (top <= 0) {
        const double largest = values.empty() ? 1 : *std::max_element(values.begin(), values.end());
        // The next whole step above the largest value: 1, 2 or 5 times a power of ten.
        const double power = std::pow(10.0, std::floor(std::log10(std::max(largest, 0.1))));
        top = 10 * power;
        for (const double step : {1.0, 2.0, 5.0}) {
            if (largest <= step * power) {
                top = step * power;
                break;
            }
        }
    }
    m_top = top;
    m_firstDate = firstDate;
    m_lastDate = lastDate;
    update();
}

QRect ProgressPlot::plotArea() const
{
    return rect().adjusted(LeftMargin, TopMargin, -RightMargin, -BottomMargin);
}

QPointF ProgressPlot::pointAt(std::size_t i) const
{
    const QRect area = plotArea();
    const double x = m_values.size() < 2 ? area.center().x()
                                         : area.left() + area.width() * static_cast<double>(i) / static_cast<double>(m_values.size() - 1);
    const double y = area.bottom() - area.height() * std::clamp(m_values[i] / m_top, 0.0, 1.0);
    return {x, y};
}

void ProgressPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRect area = plotArea();
    painter.setPen(Qt::black);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRect(0, 4, width(), 16), Qt::AlignHCenter | Qt::AlignTop, m_title);
    painter.setFont(font());

    for (const double share : {0.0, 0.5, 1.0}) {
        const int y = static_cast<int>(std::lround(area.bottom() - area.height() * share));
        painter.setPen(QColor(225, 225, 225));
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(Qt::black);
        const double value = m_top * share;
        const int decimals = std::fabs(value - std::round(value)) < 1e-9 ? 0 : 1;
        painter.drawText(QRect(0, y - 8, LeftMargin - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(decimalText(value, decimals, m_decimalSeparator)));
    }
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    painter.drawText(QRect(area.left(), area.bottom() + 4, area.width(), 16), Qt::AlignLeft, m_firstDate);
    painter.drawText(QRect(area.left(), area.bottom() + 4, area.width(), 16), Qt::AlignRight, m_lastDate);
    if (m_values.empty())
        return;

    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath line(pointAt(0));
    for (std::size_t i = 1; i < m_values.size(); ++i)
        line.lineTo(pointAt(i));
    painter.setPen(QPen(LineColour, 2));
    painter.drawPath(line);
    painter.setBrush(LineColour);
    if (m_values.size() <= 60) {
        for (std::size_t i = 0; i < m_values.size(); ++i)
            painter.drawEllipse(pointAt(i), 3, 3);
    }
}

} // namespace accords
