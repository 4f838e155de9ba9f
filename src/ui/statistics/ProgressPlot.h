// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace accords {

// One series on the plot.
struct PlotPoint {
    double value = 0;
    QString date;    // under the time axis
    QString tooltip; // what a pause of the mouse over the point tells
    bool review = false;
    // The lowest and highest value behind a mean (a stretch of days), drawn as a band.
    std::optional<std::pair<double, double>> range;
};

// A line plot of one figure per series, the oldest at the left: a title, a vertical scale
// from 0 to its top with labelled gridlines, dates along the time axis, a tooltip on each
// point, review series drawn as diamonds, the range of a mean as a band behind the line.
// Drawn with QPainter from the points given, which the caller keeps to a few thousand.
class ProgressPlot : public QWidget {
    Q_OBJECT
public:
    ProgressPlot(const QString &title, char decimalSeparator, QWidget *parent = nullptr);

    // `top`: the scale's top (0 picks one above the largest value: 1, 2 or 5 times a power of ten).
    void setPoints(std::vector<PlotPoint> points, double top);

    // Where the point of index `i` is drawn.
    QPointF pointAt(std::size_t i) const;
    std::size_t pointCount() const { return m_points.size(); }
    // The scale's top in force.
    double top() const { return m_top; }
    // The gridlines' values from the bottom (0, the middle, the top) and their labels, each
    // with as many decimals as its value needs: top 0.5 gives "0", "0,25", "0,5".
    static std::vector<std::pair<double, std::string>> gridLines(double top, char decimalSeparator);
    // The points whose date is written under the axis: the first, the last, and between them
    // as many as fit `width` pixels of dates `dateWidth` wide, evenly spread.
    static std::vector<std::size_t> datedPoints(std::size_t count, int width, int dateWidth);
    std::vector<std::size_t> datedPoints() const;
    // The index of the point drawn within a few pixels of `at`, or -1.
    int pointNear(const QPoint &at) const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect plotArea() const;
    double yOf(double value) const;
    int dateWidth() const;

    QString m_title;
    char m_decimalSeparator;
    std::vector<PlotPoint> m_points;
    double m_top = 1;
};

} // namespace accords
