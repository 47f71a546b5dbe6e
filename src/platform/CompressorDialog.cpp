#include "platform/CompressorDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

CompressorDialog::CompressorDialog(std::vector<MovieEncoder> offered, QWidget* parent)
    : QDialog(parent), offered_(std::move(offered)) {
    setWindowTitle("Video Compression");
    encoders_ = new QListWidget(this);
    for (const MovieEncoder& encoder : offered_)
        encoders_->addItem(QString::fromStdString(encoder.label));
    encoders_->setCurrentRow(0);

    keyFrames_ = new QSpinBox(this);
    keyFrames_->setRange(0, 9999);
    keyFrames_->setSpecialValueText("Off");
    keyFrames_->setSuffix(" frames");
    dataRate_ = new QSpinBox(this);
    dataRate_->setRange(0, 999999);
    dataRate_->setSpecialValueText("Off");
    dataRate_->setSuffix(" KB/sec");
    quality_ = new QSpinBox(this);
    quality_->setRange(0, 100);
    quality_->setValue(DefaultMovieQuality);

    auto* fields = new QFormLayout;
    fields->addRow("Compression Quality:", quality_);
    fields->addRow("Key Frame Every:", keyFrames_);
    fields->addRow("Data Rate:", dataRate_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(encoders_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(encoders_);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

MovieCompression CompressorDialog::compression() const {
    MovieCompression chosen;
    const int row = encoders_->currentRow();
    if (row >= 0 && row < static_cast<int>(offered_.size()))
        chosen.encoder = offered_[static_cast<std::size_t>(row)].key;
    chosen.keyFrameEvery = keyFrames_->value();
    chosen.dataRateKBPerSecond = dataRate_->value();
    chosen.quality = quality_->value();
    return chosen;
}

std::optional<MovieCompression>
QtCompressorChooser::choose(const std::vector<MovieEncoder>& offered) {
    if (offered.empty())
        return std::nullopt;
    CompressorDialog dialog(offered, parent_);
    const bool accepted = answer ? answer(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return std::nullopt;
    return dialog.compression();
}
