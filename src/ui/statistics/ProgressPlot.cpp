// SPDX-License-Identifier: GPL-3.0-or-later
// A line plot of one figure per series, with labelled gridlines, dates and tooltips.
#include "ui/statistics/ProgressPlot.h"

#include "base/DecimalText.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPolygonF>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace accords {

namespace {
// Draws values as a line over three gridlines, with a band for points that carry a range and
// diamonds for review points. setPoints stores the points and fixes m_top, the value at the top of
// the plot. pointAt and yOf then turn an index and a value into pixels inside plotArea, both for
// painting and for finding the point under the mouse. Points are spaced evenly by index, whatever
// their dates.
constexpr int LeftMargin = 48;
constexpr int TopMargin = 24;
constexpr int RightMargin = 34; // half a date beyond the last point
constexpr int BottomMargin = 22;
constexpr int NearPoint = 6;
const QColor LineColour(31, 95, 170);
const QColor ReviewColour(214, 110, 0);
const QColor BandColour(31, 95, 170, 40);

// The fewest decimals (up to 3) that write `value` exactly.
int decimalsOf(double value)
{
    for (int decimals = 0; decimals < 3; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        // The tolerance grows with the scale because the multiplication enlarges the rounding
        // error too. 2.5 is half a unit off at scale 1 and exact at 10, so it takes one decimal.
        if (std::fabs(value * scale - std::round(value * scale)) < 1e-9 * scale)
            return decimals;
    }
    return 3;
}

// Uses the painter's current pen and brush, which the caller sets beforehand.
void drawDiamond(QPainter &painter, const QPointF &at, double radius)
{
    const QPointF corners[] = {at + QPointF(0, -radius), at + QPointF(radius, 0), at + QPointF(0, radius),
                               at + QPointF(-radius, 0)};
    painter.drawPolygon(corners, 4);
}

} // namespace

ProgressPlot::ProgressPlot(const QString &title, char decimalSeparator, QWidget *parent)
    : QWidget(parent), m_title(title), m_decimalSeparator(decimalSeparator)
{
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setMinimumSize(300, 150);
    setMouseTracking(true);
}

// A positive top is taken as it is; otherwise the scale ends at the first of 1, 2, 5 or 10 times a
// power of ten that holds the largest value. 37 gives 50, and 72 gives 100. Ranges are not looked
// at, so a band reaching higher is cut at the top by yOf.
void ProgressPlot::setPoints(std::vector<PlotPoint> points, double top)
{
    m_points = std::move(points);
    if (top <= 0) {
        double largest = 1;
        if (!m_points.empty())
            largest = std::max_element(m_points.begin(), m_points.end(), [](const PlotPoint &a, const PlotPoint &b) {
                          return a.value < b.value;
                      })->value;
        // The floor of 0.1 keeps zero and negative values out of the logarithm, so the scale stays
        // above zero and can be divided by.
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
    update();
}

std::vector<std::pair<double, std::string>> ProgressPlot::gridLines(double top, char decimalSeparator)
{
    std::vector<std::pair<double, std::string>> lines;
    for (const double share : {0.0, 0.5, 1.0}) {
        const double value = top * share;
        // Each label gets its own number of decimals: a top of 5 gives 0, 2.5 and 5.
        lines.emplace_back(value, decimalText(value, decimalsOf(value), decimalSeparator));
    }
    return lines;
}

std::vector<std::size_t> ProgressPlot::datedPoints(std::size_t count, int width, int dateWidth)
{
    if (count == 0)
        return {};
    if (count == 1)
        return {0};
    // Dates at least a date and a gap apart.
    const int room = std::max(1, width / (dateWidth + 16));
    // At least 1 here, since count is 2 or more and room is at least 1, so the division below is
    // sound.
    const std::size_t spans = std::min<std::size_t>(count - 1, static_cast<std::size_t>(room));
    std::vector<std::size_t> dated;
    for (std::size_t k = 0; k <= spans; ++k) {
        // Spreads the dates evenly, rounding to the nearest index, and includes the first and last
        // points. With 10 points, 400 pixels and dates 64 wide there is room for 5 spans, giving
        // the indexes 0, 2, 4, 5, 7 and 9.
        const std::size_t index = (k * (count - 1) + spans / 2) / spans;
        if (dated.empty() || dated.back() != index)
            dated.push_back(index);
    }
    return dated;
}

// Measured on a sample of full length and not on the points' own dates, so the spacing does not
// change with the data.
int ProgressPlot::dateWidth() const
{
    return QFontMetrics(font()).horizontalAdvance(QStringLiteral("00/00/0000"));
}

std::vector<std::size_t> ProgressPlot::datedPoints() const
{
    return datedPoints(m_points.size(), plotArea().width(), dateWidth());
}

QRect ProgressPlot::plotArea() const
{
    return rect().adjusted(LeftMargin, TopMargin, -RightMargin, -BottomMargin);
}

QPointF ProgressPlot::pointAt(std::size_t i) const
{
    const QRect area = plotArea();
    // A single point goes in the middle, as there is no interval to divide by. Otherwise the first
    // point lies on the left edge and the last at the full width.
    const double x = m_points.size() < 2 ? area.center().x()
                                         : area.left() + area.width() * static_cast<double>(i)
                                                             / static_cast<double>(m_points.size() - 1);
    return {x, yOf(m_points[i].value)};
}

// Pixels count downward, so the height is subtracted from the bottom. Values outside 0 to m_top
// are held at the edge of the plot.
double ProgressPlot::yOf(double value) const
{
    const QRect area = plotArea();
    return area.bottom() - area.height() * std::clamp(value / m_top, 0.0, 1.0);
}

int ProgressPlot::pointNear(const QPoint &at) const
{
    int nearest = -1;
    // Distances are compared squared. Starting at 37 accepts a point exactly 6 pixels away; beyond
    // that the result stays -1. At equal distance the earlier point wins.
    double best = NearPoint * NearPoint + 1;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const QPointF d = pointAt(i) - QPointF(at);
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

bool ProgressPlot::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const int point = pointNear(help->pos());
    if (point < 0) {
        QToolTip::hideText();
        // Ignoring the event lets Qt offer it to the parent widget.
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), m_points[static_cast<std::size_t>(point)].tooltip, this);
    return true;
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

    // Each label on the very row of its line.
    for (const auto &[value, label] : gridLines(m_top, m_decimalSeparator)) {
        const int y = static_cast<int>(std::lround(area.bottom() - area.height() * value / m_top));
        painter.setPen(QColor(225, 225, 225));
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, y - 8, LeftMargin - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(label));
    }
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    // The title, gridlines and axes are already drawn, so an empty plot still shows its frame.
    if (m_points.empty())
        return;

    // Half the width of a label's box, which is centred on its point. The last label therefore
    // reaches past the plot into RightMargin.
    const int half = dateWidth() / 2 + 2;
    for (const std::size_t i : datedPoints()) {
        const int x = static_cast<int>(std::lround(pointAt(i).x()));
        painter.drawLine(x, area.bottom(), x, area.bottom() + 3);
        painter.drawText(QRect(x - half, area.bottom() + 4, 2 * half, 16), Qt::AlignHCenter | Qt::AlignTop,
                         m_points[i].date);
    }

    painter.setRenderHint(QPainter::Antialiasing);
    // The outline follows the upper ends of the ranges from left to right and the lower ends back
    // again, which closes into one shape. Points without a range are left out, so the band spans
    // straight across them. It is painted before the line so as to lie beneath it.
    QPolygonF band;
    for (std::size_t i = 0; i < m_points.size(); ++i)
        if (m_points[i].range)
            band << QPointF(pointAt(i).x(), yOf(m_points[i].range->second));
    if (!band.isEmpty()) {
        // Tests before it decrements, so the unsigned index can reach 0 without wrapping round.
        for (std::size_t i = m_points.size(); i-- > 0;)
            if (m_points[i].range)
                band << QPointF(pointAt(i).x(), yOf(m_points[i].range->first));
        painter.setPen(Qt::NoPen);
        painter.setBrush(BandColour);
        painter.drawPolygon(band);
    }
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(m_points.size()));
    for (std::size_t i = 0; i < m_points.size(); ++i)
        line << pointAt(i);
    painter.setPen(QPen(LineColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
    // Beyond 60 points the round dots are dropped and the line stands alone; the review diamonds
    // are still drawn.
    const bool dots = m_points.size() <= 60;
    bool anyReview = false;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        if (m_points[i].review) {
            anyReview = true;
            painter.setPen(QPen(ReviewColour, 1));
            painter.setBrush(ReviewColour);
            drawDiamond(painter, pointAt(i), 5);
        } else if (dots) {
            painter.setPen(QPen(LineColour, 1));
            painter.setBrush(LineColour);
            painter.drawEllipse(pointAt(i), 3, 3);
        }
    }
    if (anyReview) {
        // The key, at the top right corner.
        const QString key = QStringLiteral("série de révision");
        const int keyWidth = QFontMetrics(font()).horizontalAdvance(key);
        // The 12 pixels leave room for the diamond before the text, which starts 9 after its
        // centre and so ends 3 short of the right margin.
        const QPointF at(width() - RightMargin - keyWidth - 12, TopMargin - 12);
        drawDiamond(painter, at, 5);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(at.x() + 9, at.y() + 4), key);
    }
}

} // namespace accords
