// SPDX-License-Identifier: GPL-3.0-or-later
// The Mémoire tab's second view, "Prévisions": what the memory predicted against what
// happened (review/MemoryForecast.h). Left, the ten bins of predicted recall, each a dot at
// its share right (its count beside it) against the diagonal where a forecast holds; a bin of
// fewer than MemoryForecast::ThinBin reviews grey. Below, the log-loss and the bins' RMSE.
// Right, each week's retention of due reviews beside the desired 0.90. Drawn with QPainter.
#pragma once

#include "review/MemoryForecast.h"

#include <QWidget>

#include <string>

namespace accords {

class ForecastView : public QWidget {
    Q_OBJECT
public:
    ForecastView(char decimalSeparator, std::string shortDateFormat, QWidget *parent = nullptr);

    // none: being read.
    void setForecast(const MemoryForecast &forecast);
    void setReading();
    const MemoryForecast &forecast() const { return m_forecast; }
    // The line under the bins: reviews, log-loss, RMSE; or why there is nothing to show.
    QString summaryText() const;
    // The colour of a bin's dot: grey when thin.
    static QColor binColour(const ForecastBin &bin);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString number(double value, int decimals) const;

    char m_decimalSeparator;
    std::string m_shortDateFormat;
    MemoryForecast m_forecast;
    bool m_reading = true;
};

} // namespace accords
