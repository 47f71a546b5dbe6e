#pragma once
// The strip above the Motion Control panel's slider that shows the keyframe intervals, played
// part in green and the rest in blue. It keeps a progress bar's range, step and position; the
// panel hands it the interval lengths.

#include "model/Timelines.h"

#include <QWidget>
#include <array>

class rkKeyframeBar : public QWidget {
    Q_OBJECT
public:
    explicit rkKeyframeBar(QWidget* parent = nullptr);

    void SetSegmentCount(int count);
    void SetSegmentLength(int index, int frames);
    int GetSegmentCount() const { return segmentCount_; }

    // The progress-bar side: bounds are 16-bit as the panel's control keeps them.
    void SetRange(int lower, int upper);
    void SetStep(int step) { step_ = step; }
    // Repaints, as a progress bar does when its position changes; returns the old position.
    int SetPos(int position);
    int GetPos() const { return position_; }
    int GetLower() const { return lower_; }
    int GetUpper() const { return upper_; }

    // What a repaint would show, for tests and the screenshot.
    QImage Render() const;

    QSize sizeHint() const override { return {450, 15}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int segmentCount_ = 0;
    std::array<int, MaxKeyframes> segmentLength_{};
    int lower_ = 0, upper_ = 100, step_ = 10, position_ = 0;
};
