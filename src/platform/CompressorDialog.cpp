/*
 * Builds the chooser's list from the offered encoders, greying out those with a reason they can't
 * be used, and reads the choice back through compression(), which falls back to the first usable
 * row; QtCompressorChooser shows the dialog modally, or hands it to answer, and gives nothing on
 * Cancel or an empty offer.
 */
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
    for (const MovieEncoder& encoder : offered_) {
        auto* item = new QListWidgetItem(QString::fromStdString(encoder.label), encoders_);
        if (!encoder.unavailable.empty()) {
            item->setText(item->text() + " (" + QString::fromStdString(encoder.unavailable) + ")");
            // Neither enabled nor selectable, so a click can't pick it.
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        }
    }
    // With no usable row this is -1, leaving nothing selected.
    encoders_->setCurrentRow(firstAvailableRow());

    keyFrames_ = new QSpinBox(this);
    // Zero shows as Off through the special value text; the data rate box below works the same
    // way.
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
    // A double click on a row accepts as OK does.
    connect(encoders_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(encoders_);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

bool CompressorDialog::available(int row) const {
    return row >= 0 && row < static_cast<int>(offered_.size()) &&
           offered_[static_cast<std::size_t>(row)].unavailable.empty();
}

int CompressorDialog::firstAvailableRow() const {
    for (int row = 0; row < static_cast<int>(offered_.size()); ++row)
        if (available(row))
            return row;
    return -1;
}

MovieCompression CompressorDialog::compression() const {
    MovieCompression chosen;
    int row = encoders_->currentRow();
    // The current row may be a disabled one or -1; the first usable row takes its place, and with
    // none the encoder keeps its default.
    if (!available(row))
        row = firstAvailableRow();
    if (row >= 0)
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
    // The dialog is built before answer sees it, and compression() reads it before it is
    // destroyed.
    const bool accepted = answer ? answer(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return std::nullopt;
    return dialog.compression();
}
