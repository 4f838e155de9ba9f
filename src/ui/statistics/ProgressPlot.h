// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <vector>

namespace accords {

// A line plot of one figure per series, the oldest at the left: a title, a vertical scale
// from 0 to its top, the first and last series' dates below. Drawn with QPainter.
class ProgressPlot : public QWidget {
    Q_OBJECT
public:
    ProgressPlot(const QString &title, char decimalSeparator, QWidget *parent = nullptr);

    // `top`: the scale's top (0 picks one above the largest value).
    void setPoints(const std::vector<double> &values, double top, const QString &firstDate, const QString &lastDate);

    // Where the point of value index `i` is drawn.
    QPointF pointAt(std::size_t i) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect plotArea() const;

    QString m_title;
    char m_decimalSeparator;
    std::vector<double> m_values;
    double m_top = 1;
    QString m_firstDate;
    QString m_lastDate;
};

} // namespace accords
