#pragma once
// A saved SVG drawing as a reader of it sees it: its texts, circles, frames, legend boxes and
// lines, and the tick labels of a figure.

#include <QFile>
#include <QPointF>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/NumberText.h"

namespace TestSupport {

struct TSvgText {
    QString Text;
    QString Colour;
    QPointF At;
    bool Upright = false;  // turned by a quarter
};

struct TSvgCircle {
    QPointF Centre;
    double Radius = 0;
};

// One straight line of the drawing (a polyline of n points is n - 1 of them) in its stroke
// colour.
struct TSvgLine {
    QPointF A;
    QPointF B;
    QString Colour;
    bool Upright() const { return std::fabs(A.x() - B.x()) < 1e-6 && A.y() != B.y(); }
    bool Level() const { return std::fabs(A.y() - B.y()) < 1e-6 && A.x() != B.x(); }
    double Top() const { return std::min(A.y(), B.y()); }
    double Bottom() const { return std::max(A.y(), B.y()); }
};

struct TSvgDrawing {
    std::vector<TSvgText> Texts;
    std::vector<TSvgCircle> Circles;
    // Rectangles outlined in black and not filled (the figure's frame), and those filled in
    // white and outlined in grey (the legend).
    std::vector<QRectF> Frames;
    std::vector<QRectF> Legends;
    // The points of every line, in the drawing's units, and its straight pieces.
    std::vector<QPointF> LinePoints;
    std::vector<TSvgLine> Lines;

    QStringList TextsIn(const QString& colour) const {
        QStringList texts;
        for (const TSvgText& text : Texts) {
            if (text.Colour == colour) texts.append(text.Text);
        }
        return texts;
    }
};

inline TSvgDrawing ReadSvg(const QString& path) {
    TSvgDrawing drawing;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    struct TGroup {
        QString Fill;
        QString Stroke;
        QString Transform;
    };
    std::vector<TGroup> groups{{}};
    const auto number = [&xml](const char* name) {
        return xml.attributes().value(QLatin1String(name)).toDouble();
    };
    bool textJustEnded = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters() && xml.isWhitespace()) continue;
        if (!xml.isStartElement()) {
            textJustEnded = false;
            if (xml.isEndElement() && xml.name() == QLatin1String("g")) groups.pop_back();
            continue;
        }
        textJustEnded = textJustEnded && xml.name() == QLatin1String("text");
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("g")) {
            TGroup group = groups.back();
            if (attributes.hasAttribute(QLatin1String("fill"))) {
                group.Fill = attributes.value(QLatin1String("fill")).toString();
            }
            if (attributes.hasAttribute(QLatin1String("stroke"))) {
                group.Stroke = attributes.value(QLatin1String("stroke")).toString();
            }
            if (attributes.hasAttribute(QLatin1String("transform"))) {
                group.Transform = attributes.value(QLatin1String("transform")).toString();
            }
            groups.push_back(group);
        } else if (xml.name() == QLatin1String("text")) {
            TSvgText text;
            text.Colour = attributes.value(QLatin1String("fill")).toString();
            text.At = QPointF(number("x"), number("y"));
            // matrix(a,b,c,d,e,f): turned when a is 0.
            const QString matrix = groups.back().Transform;
            text.Upright = matrix.startsWith(QLatin1String("matrix(")) &&
                           std::fabs(matrix.mid(7).section(QLatin1Char(','), 0, 0).toDouble()) <
                               1e-9;
            text.Text = xml.readElementText();
            // A line of text in more than one script is written as one element per script,
            // the next right after the one before on the same line: read as one text.
            if (textJustEnded && drawing.Texts.back().At.y() == text.At.y() &&
                drawing.Texts.back().Colour == text.Colour && drawing.Texts.back().At.x() < text.At.x()) {
                drawing.Texts.back().Text += text.Text;
            } else {
                drawing.Texts.push_back(text);
            }
            textJustEnded = true;
            continue;
        } else if (xml.name() == QLatin1String("circle")) {
            drawing.Circles.push_back({QPointF(number("cx"), number("cy")), number("r")});
        } else if (xml.name() == QLatin1String("rect")) {
            const QRectF rect(number("x"), number("y"), number("width"), number("height"));
            if (groups.back().Fill == QLatin1String("none") &&
                groups.back().Stroke == QLatin1String("#000000")) {
                drawing.Frames.push_back(rect);
            }
            if (groups.back().Fill == QLatin1String("#ffffff") &&
                groups.back().Stroke == QLatin1String("#969696")) {
                drawing.Legends.push_back(rect);
            }
        } else if (xml.name() == QLatin1String("polyline")) {
            const QStringList numbers = attributes.value(QLatin1String("points"))
                                            .toString()
                                            .split(QRegularExpression(QStringLiteral("[ ,]+")),
                                                   Qt::SkipEmptyParts);
            for (qsizetype i = 0; i + 1 < numbers.size(); i += 2) {
                drawing.LinePoints.emplace_back(numbers[i].toDouble(), numbers[i + 1].toDouble());
                if (i + 3 < numbers.size()) {
                    drawing.Lines.push_back(
                        {QPointF(numbers[i].toDouble(), numbers[i + 1].toDouble()),
                         QPointF(numbers[i + 2].toDouble(), numbers[i + 3].toDouble()),
                         groups.back().Stroke});
                }
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return drawing;
}

// The tick labels of a figure: black texts that are numbers. The X labels stand in one row
// (the row most of them share); the Y labels are the others.
struct TTickLabels {
    std::vector<double> X;
    std::vector<double> Y;
};

inline TTickLabels TickLabelsOf(const TSvgDrawing& drawing) {
    std::vector<std::pair<double, double>> numbers;  // (row, value)
    for (const TSvgText& text : drawing.Texts) {
        double value = 0;
        if (text.Colour == QLatin1String("#000000") && Common::TextToNumber(text.Text, value)) {
            numbers.emplace_back(text.At.y(), value);
        }
    }
    double row = 0;
    long shared = 0;
    for (const auto& [y, value] : numbers) {
        const long count = std::count_if(numbers.begin(), numbers.end(),
                                         [y = y](const auto& other) { return other.first == y; });
        if (count > shared) {
            shared = count;
            row = y;
        }
    }
    TTickLabels labels;
    for (const auto& [y, value] : numbers) (y == row ? labels.X : labels.Y).push_back(value);
    std::sort(labels.X.begin(), labels.X.end());
    std::sort(labels.Y.begin(), labels.Y.end());
    return labels;
}


// The level lines of the colour centred on the point and half as long as given (the caps of
// error bars). The drawing holds its numbers to 6 digits.
inline int CapsAt(const TSvgDrawing& drawing, const QString& colour, QPointF at, double half) {
    return static_cast<int>(std::count_if(
        drawing.Lines.begin(), drawing.Lines.end(), [&](const TSvgLine& line) {
            return line.Level() && line.Colour == colour && std::fabs(line.A.y() - at.y()) < 0.01 &&
                   std::fabs((line.A.x() + line.B.x()) / 2 - at.x()) < 0.01 &&
                   std::fabs(std::fabs(line.B.x() - line.A.x()) - 2 * half) < 0.01;
        }));
}

}  // namespace TestSupport
