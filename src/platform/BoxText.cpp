/*
 * Breaks each line of a message box's text in turn: while a line is wider than the width, a binary
 * search finds the longest head that fits, the cut moves back to just after the last blank or
 * slash in that head, and the head becomes a line of its own.
 */
#include "platform/BoxText.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace {

bool breaksAfter(QChar c) {
    return c == ' ' || c == '/' || c == '\\';
}

// The length of the longest head of `line` that fits, at least one character; a character's
// two halves stay together.
qsizetype fittingHead(const QString& line, const QFontMetrics& metrics, int width) {
    qsizetype low = 1, high = line.size();
    while (low < high) {
        // Rounding the middle up keeps the search moving when low and high differ by one.
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(line.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // A cut inside a surrogate pair moves back one, or forward one when the pair is the head's
    // only character.
    if (low < line.size() && line[low - 1].isHighSurrogate())
        low = low > 1 ? low - 1 : low + 1;
    return low;
}

} // namespace

QString wrapForBox(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    for (QString rest : text.split('\n')) {
        // A single character is never broken, however wide, so the loop always ends.
        while (rest.size() > 1 && metrics.horizontalAdvance(rest) > width) {
            const qsizetype fits = fittingHead(rest, metrics, width);
            qsizetype cut = fits;
            for (qsizetype end = fits; end > 0; --end)
                if (breaksAfter(rest[end - 1])) {
                    cut = end;
                    break;
                }
            lines << rest.left(cut);
            rest.remove(0, cut);
        }
        lines << rest;
    }
    return lines.join('\n');
}
