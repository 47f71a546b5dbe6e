/*
 * Keeps the keyframe interval lengths, a 16-bit range, a step and a position, and paints them as a
 * bar. Render copies the first segmentCount_ lengths and the range into a KeyframeBarState.
 * paintKeyframeBar turns that state into one pen index per pixel, which Render converts into RGB
 * and leaves background pixels black. paintEvent draws that image at the widget's origin, and
 * SetPos schedules the repaint.
 */
#include "panels/rkKeyframeBar.h"

#include "panels/KeyframeBarPainting.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {
// Clamps to the unsigned 16-bit range: -5 becomes 0 and 70000 becomes 65535.
int toWord(int value) {
    return std::clamp(value, 0, 65535);
}
} // namespace

rkKeyframeBar::rkKeyframeBar(QWidget* parent) : QWidget(parent) {
    // Painting covers the whole area from one image, so there is nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(12);
}

void rkKeyframeBar::SetSegmentCount(int count) {
    // Clamped so Render's slice of segmentLength_ never runs past the array.
    segmentCount_ = std::clamp(count, 0, MaxKeyframes);
}

void rkKeyframeBar::SetSegmentLength(int index, int frames) {
    // Indexes outside the array are ignored; frame counts are stored unchecked.
    if (index >= 0 && index < MaxKeyframes)
        segmentLength_[index] = frames;
}

void rkKeyframeBar::SetRange(int lower, int upper) {
    lower_ = toWord(lower);
    upper_ = toWord(upper);
}

int rkKeyframeBar::SetPos(int position) {
    int old = position_;
    // min and max allow a reversed range: with lower 100, upper 0 and position 150, the stored
    // position is 100. SetRange does not re-clamp an existing position.
    position_ = std::clamp(position, std::min(lower_, upper_), std::max(lower_, upper_));
    update();
    return old;
}

QImage rkKeyframeBar::Render() const {
    KeyframeBarState state;
    state.width = width();
    state.height = height();
    state.lower = lower_;
    state.upper = upper_;
    state.position = position_;
    state.segmentLengths.assign(segmentLength_.begin(), segmentLength_.begin() + segmentCount_);
    std::vector<int> pens = paintKeyframeBar(state);

    // The image is at least 1×1 so a zero-sized widget still gets a valid image. The loops use the
    // real size, so nothing is drawn then.
    QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 0; y < state.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < state.width; ++x) {
            int pen = pens[static_cast<std::size_t>(y) * state.width + x];
            // Background pixels keep the black from fill.
            if (pen == KeyframeBarBackground)
                continue;
            const KeyframeBarPen& colour = KeyframeBarPens[pen];
            line[x] = qRgb(colour.red, colour.green, colour.blue);
        }
    }
    return image;
}

void rkKeyframeBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, Render());
}
