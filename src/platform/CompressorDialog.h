#pragma once
// The movie's compressor chooser: the compressors offered for the view's size, those that
// cannot take it disabled with the reason beside them, and the key-frame interval, the data
// rate and the quality.

#include "platform/MovieMaking.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QSpinBox;

class CompressorDialog : public QDialog {
    Q_OBJECT
public:
    explicit CompressorDialog(std::vector<MovieEncoder> offered, QWidget* parent = nullptr);

    // The fields as they stand.
    MovieCompression compression() const;

    QListWidget* encoderList() const { return encoders_; }
    QSpinBox* keyFrameBox() const { return keyFrames_; }
    QSpinBox* dataRateBox() const { return dataRate_; }
    QSpinBox* qualityBox() const { return quality_; }

private:
    bool available(int row) const;
    int firstAvailableRow() const;

    std::vector<MovieEncoder> offered_;
    QListWidget* encoders_ = nullptr;
    QSpinBox* keyFrames_ = nullptr;
    QSpinBox* dataRate_ = nullptr;
    QSpinBox* quality_ = nullptr;
};

class QtCompressorChooser : public MovieCompressorChooser {
public:
    explicit QtCompressorChooser(QWidget* parent = nullptr) : parent_(parent) {}
    std::optional<MovieCompression> choose(const std::vector<MovieEncoder>& offered) override;

    // Where set, answers the dialog in place of the user: it may fill the fields, and returns
    // true for OK, false for Cancel. Tests choose through it.
    std::function<bool(CompressorDialog&)> answer;

private:
    QWidget* parent_;
};
