#include "platform/TitleRoom.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace {

// The icon and three buttons, the padding around the title, the borders.
constexpr int TitleBarButtons = 4;
constexpr int TitleBarPadding = 8;
constexpr int FrameBorders = 2 * TitleBarPadding;

} // namespace

int widthForTitle(const QString& title) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int barHeight = metrics.height() + TitleBarPadding;
    return metrics.horizontalAdvance(title) + 2 * TitleBarPadding + TitleBarButtons * barHeight +
           FrameBorders;
}
