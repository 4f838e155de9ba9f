// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/statistics/ForecastView.h"

#include "base/DateTimeText.h"
#include "base/DecimalText.h"
#include "history/LocalDay.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace accords {

namespace {

// Paints a memory forecast as two figures: predicted recall against the share of right answers,
// and the weekly retention as bars. setForecast() and setReading() only store state and ask for a
// repaint; paintEvent() draws everything from the stored forecast. While a new reading runs, the
// previous figures stay and only the summary line changes. Both figures share the grey that marks
// too few reviews.
constexpr int Margin = 12;
constexpr int Plot = 300;     // the calibration square
constexpr int WeekWidth = 26; // one week's bar
constexpr int Weeks = 12;     // the last weeks shown
const QColor Thin(190, 190, 190);
const QColor Dot(70, 110, 190);

QString utf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ForecastView::ForecastView(char decimalSeparator, std::string shortDateFormat, QWidget *parent)
    : QWidget(parent), m_decimalSeparator(decimalSeparator), m_shortDateFormat(std::move(shortDateFormat))
{
}

void ForecastView::setForecast(const MemoryForecast &forecast)
{
    m_forecast = forecast;
    m_reading = false;
    update();
}

void ForecastView::setReading()
{
    m_reading = true;
    update();
}

QString ForecastView::number(double value, int decimals) const
{
    return utf8(decimalText(value, decimals, m_decimalSeparator));
}

QColor ForecastView::binColour(const ForecastBin &bin)
{
    // The limit itself is not thin: a bin holding exactly ThinBin reviews gets the full colour.
    // The weekly bars apply the same test to their due count.
    return bin.count < MemoryForecast::ThinBin ? Thin : Dot;
}

QString ForecastView::summaryText() const
{
    // Tested first, because m_forecast still holds the earlier result, or the default one, until
    // setForecast() is called.
    if (m_reading)
        return QStringLiteral("Lecture de l'historique…");
    if (m_forecast.reviews == 0)
        return QStringLiteral("Aucune révision à juger dans cette période : une réponse compte quand son accord "
                              "revient un autre jour que celui de sa réponse précédente.");
    // %2 stands twice and one arg() fills both, so 1 gives "1 révision jugée" and 3 gives "3
    // révisions jugées".
    return QStringLiteral("%1 révision%2 jugée%2 · log-loss %3 · RMSE (classes) %4")
        .arg(m_forecast.reviews)
        .arg(m_forecast.reviews > 1 ? QStringLiteral("s") : QString())
        .arg(number(m_forecast.logLoss, 3), number(m_forecast.rmseBins, 3));
}

QSize ForecastView::sizeHint() const
{
    // Comes to 788 by 434 pixels. The terms repeat the offsets used in paintEvent(), so a change
    // to the layout there must be carried over here.
    return {3 * Margin + 40 + Plot + 60 + Weeks * WeekWidth + 40, 2 * Margin + 40 + Plot + 70};
}

void ForecastView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::black);

    // The bins against the diagonal.
    const QRect square(Margin + 40, Margin + 24, Plot, Plot);
    painter.drawText(QRect(Margin, Margin, square.right(), 18), Qt::AlignLeft,
                     QStringLiteral("Rappel prévu (en bas) contre réponses justes (à gauche)"));
    painter.drawRect(square);
    painter.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    painter.drawLine(square.bottomLeft(), square.topRight());
    painter.setPen(Qt::black);
    // Counting in whole tenths keeps the labels exact: tick 4 is written 0.4 and lies 4 * 300 / 10
    // = 120 pixels from the square's left and bottom edges.
    for (int tick = 0; tick <= 10; tick += 2) {
        const int x = square.left() + tick * Plot / 10;
        const int y = square.bottom() - tick * Plot / 10;
        painter.drawText(QRect(x - 20, square.bottom() + 2, 40, 16), Qt::AlignCenter, number(tick / 10.0, 1));
        painter.drawText(QRect(square.left() - 38, y - 8, 34, 16), Qt::AlignRight | Qt::AlignVCenter,
                         number(tick / 10.0, 1));
    }
    // Widget y grows downwards, so the share is subtracted from the bottom. With the square's left
    // at 52 and bottom at 335, a prediction of 0.8 with a share of 0.9 lands at (292, 65).
    const auto at = [&square](double predicted, double share) {
        return QPointF(square.left() + predicted * Plot, square.bottom() - share * Plot);
    };
    for (const ForecastBin &bin : m_forecast.bins) {
        if (bin.count == 0)
            continue;
        const QPointF point = at(bin.predictedMean(), bin.rightShare());
        painter.setPen(Qt::NoPen);
        painter.setBrush(binColour(bin));
        painter.drawEllipse(point, 5, 5);
        painter.setPen(bin.count < MemoryForecast::ThinBin ? Qt::darkGray : Qt::black);
        // High dots carry their count underneath: at a share of 1 the dot sits at y 35, and a
        // count above it would start at 13, over the title.
        const bool below = bin.rightShare() > 0.85;
        painter.drawText(QRectF(point.x() - 30, below ? point.y() + 6 : point.y() - 22, 60, 16), Qt::AlignCenter,
                         QString::number(bin.count));
    }
    painter.setPen(Qt::black);
    painter.drawText(QRect(Margin, square.bottom() + 24, square.right() + 200, 18), Qt::AlignLeft, summaryText());
    painter.setPen(Qt::darkGray);
    painter.drawText(QRect(Margin, square.bottom() + 42, square.right() + 200, 18), Qt::AlignLeft,
                     QStringLiteral("En gris : moins de %1 révisions, trop peu pour juger.").arg(MemoryForecast::ThinBin));

    // Each week's retention beside the desired one.
    const int left = square.right() + 60;
    // The 16 pixels taken from the top leave room for the count written above a full bar.
    const QRect bars(left, square.top() + 16, Weeks * WeekWidth, Plot - 16);
    painter.setPen(Qt::black);
    painter.drawText(QRect(left - 30, Margin, Weeks * WeekWidth + 60, 18), Qt::AlignLeft,
                     QStringLiteral("Justes parmi les accords dus, semaine par semaine"));
    painter.drawLine(bars.bottomLeft(), bars.bottomRight());
    const auto y = [&bars](double share) { return bars.bottom() - static_cast<int>(share * bars.height()); };
    // Keeps the latest weeks: of 15, first is 3 and weeks 3 to 14 are drawn from the left edge.
    // The size is compared before subtracting because an unsigned difference would wrap with fewer
    // than 12.
    const std::size_t first = m_forecast.weeks.size() > Weeks ? m_forecast.weeks.size() - Weeks : 0;
    for (std::size_t w = first; w < m_forecast.weeks.size(); ++w) {
        const WeekRetention &week = m_forecast.weeks[w];
        const double share = static_cast<double>(week.right) / week.due;
        const int x = bars.left() + static_cast<int>(w - first) * WeekWidth;
        // A share of 0.5 gives int(0.5 * 284) = 142 pixels of height. A week with nothing right
        // has a bar of no height, and only its count shows.
        painter.fillRect(QRect(x + 3, y(share), WeekWidth - 6, bars.bottom() - y(share)),
                         week.due < MemoryForecast::ThinBin ? Thin : Dot);
        painter.setPen(Qt::black);
        painter.drawText(QRect(x, y(share) - 15, WeekWidth, 14), Qt::AlignCenter, QString::number(week.due));
        const CivilDate date = civilDate(week.firstDay);
        // Saved and restored for each week, otherwise the shifts and rotations would add up from
        // one date to the next.
        painter.save();
        // After the quarter turn the text runs down and its 14 pixel height extends leftwards from
        // this origin, hence the start right of the bar's middle: the date covers x + 3 to x + 17.
        painter.translate(x + WeekWidth / 2 + 4, bars.bottom() + 4);
        painter.rotate(90);
        painter.setPen(Qt::black);
        // Five characters are kept to fit the narrow column: 31/12/2024 becomes 31/12.
        painter.drawText(QRect(0, 0, 60, 14), Qt::AlignLeft,
                         utf8(shortDateText({date.year, date.month, date.day, 0, 0, 0, 0}, m_shortDateFormat)).left(5));
        painter.restore();
    }
    painter.setPen(QPen(QColor(200, 60, 60), 1, Qt::DashLine));
    // Drawn after the bars so that the dashed line stays visible across them.
    painter.drawLine(bars.left(), y(0.90), bars.right(), y(0.90));
    painter.drawText(QRect(bars.right() + 2, y(0.90) - 8, 40, 16), Qt::AlignLeft | Qt::AlignVCenter, number(0.90, 2));
}

} // namespace accords
