#pragma once

// The Graph page of a fund through 1995 as plain chart content, and the
// expected texts of a table row, shared by the chart's tests.
#include "platform/chartcontent.h"

#include <QStringList>

#include <initializer_list>

namespace chartcontents {

// Day numbers 728294 (1 January 1995) to 729000, prices 9 to 13 every 0.5,
// a point in each corner of the plot and two inside.
inline sharetide::TChartContent PricesOf1995()
{
    sharetide::TChartContent content;
    content.XMin = 728294;
    content.XMax = 729000;
    content.YMin = 9;
    content.YMax = 13;
    content.YStep = 0.5f;
    content.Decimals = 2;
    content.Points = {{728294, 9, QColor(0, 0, 255)}, {728500, 12, QColor(255, 0, 0)}, {728700, 10, QColor(0, 255, 0)},
                      {729000, 13, QColor(0, 0, 0)}};
    return content;
}

inline QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

} // namespace chartcontents
