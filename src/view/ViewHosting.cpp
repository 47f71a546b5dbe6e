// The control panels beside the view: creation, the Window menu, close notifications,
// placement, and the forwarders through which the panels reach the document and each other.
#include "view/CTarvikView.h"

#include "motion/CTarvikDoc.h"
#include "motion/SaveOffers.h"
#include "panels/rkMotionDialog.h"
#include "panels/rkPoseDialog.h"
#include "platform/OwnedWindow.h"
#include "platform/Prompter.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"
#include "platform/WindowPlacing.h"
#include "view/ContentsPanelFactory.h"
#include "view/ContentsPanelLink.h"
#include "view/PanelHosting.h"

#include <QTimer>

namespace {

// A panel window as the hosting sees it; the view owns the object through it, the main window
// holding the view owns the window.
template <class Dialog> class DialogPanel : public HostedPanel {
public:
    DialogPanel(std::unique_ptr<Dialog> window, QWidget& view) : dialog(std::move(window)) {
        makeOwnedBy(*dialog, view);
    }
    void showPanel() override { dialog->showPanel(); }
    void hidePanel() override { dialog->hide(); }
    void bringToFront() override { dialog->bringToFront(); }
    void placeBesideView() override { dialog->PlaceBesideView(); }
    bool placeKeepsClear() const override { return dialog->placeKeepsClear(); }
    std::unique_ptr<Dialog> dialog;
};

template <class Dialog> Dialog* dialogOf(const PanelSlot& slot) {
    auto* panel = static_cast<DialogPanel<Dialog>*>(slot.panel());
    return panel ? panel->dialog.get() : nullptr;
}

// The program closes every window as it ends, after its main window: a panel closed then opens
// at the next start as the user left it.
void panelClosed(PanelSlot& slot, SettingsStore& settings, const QWidget& mainWindow) {
    if (mainWindow.isVisible())
        slot.closed(settings);
}

const char* const RobotAddressKey = "DefaultRobotAddress";
// The address the robot takes on its own network when nobody set another.
const char* const DefaultRobotAddress = "192.168.0.10";

} // namespace

void CTarvikView::createPanels() {
    // The panels go beside the main window once the window manager has placed it.
    panels_->holdPlacements();
    callOnceWindowPlaced(*window(), this, [this] {
        {
            PanelPlacingRound round;
            panels_->windowPlaced();
        }
        emit panelsPlaced();
    });
    OnWindowMotionControl();
    OnWindowPoseControl();
    OnWindowContentsControl();
}

void CTarvikView::OnWindowMotionControl() {
    panels_->motion.command(
        settings_,
        [this]() -> std::unique_ptr<HostedPanel> {
            return std::make_unique<DialogPanel<rkMotionDialog>>(
                std::make_unique<rkMotionDialog>(this, settings_, prompter_), *this);
        },
        !panels_->placementsHeld());
    emit panelsChanged();
}

void CTarvikView::OnWindowPoseControl() {
    panels_->pose.command(
        settings_,
        [this]() -> std::unique_ptr<HostedPanel> {
            return std::make_unique<DialogPanel<rkPoseDialog>>(
                std::make_unique<rkPoseDialog>(this, settings_, prompter_), *this);
        },
        !panels_->placementsHeld());
    emit panelsChanged();
}

void CTarvikView::OnWindowContentsControl() {
    panels_->contents.command(
        settings_,
        [this] { return std::unique_ptr<HostedPanel>(makeContentsPanel(*this).release()); },
        !panels_->placementsHeld());
    emit panelsChanged();
}

void CTarvikView::OnMoveWindowsTogether() {
    panels_->toggleMoveWithDialogs();
    emit panelsChanged();
}

bool CTarvikView::motionControlShown() const {
    return panels_->motion.shown();
}
bool CTarvikView::poseControlShown() const {
    return panels_->pose.shown();
}
bool CTarvikView::contentsControlShown() const {
    return panels_->contents.shown();
}
bool CTarvikView::moveWindowsTogether() const {
    return panels_->moveWithDialogs != 0;
}

void CTarvikView::OnMotionDialogClosed() {
    panelClosed(panels_->motion, settings_, *window());
    emit panelsChanged();
}

void CTarvikView::OnPoseDialogClosed() {
    panelClosed(panels_->pose, settings_, *window());
    emit panelsChanged();
}

void CTarvikView::OnContentsDialogClosed() {
    panelClosed(panels_->contents, settings_, *window());
    emit panelsChanged();
}

void CTarvikView::DockPanels() {
    bool placed = false;
    {
        PanelPlacingRound round;
        placed = panels_->DockPanels();
    }
    if (placed)
        emit panelsPlaced();
}

void CTarvikView::DockPanelsSoon() {
    if (dockDue_)
        return;
    dockDue_ = true;
    QTimer::singleShot(0, this, [this] {
        dockDue_ = false;
        DockPanels();
    });
}

rkMotionDialog* CTarvikView::motionDialog() const {
    return dialogOf<rkMotionDialog>(panels_->motion);
}

rkPoseDialog* CTarvikView::poseDialog() const {
    return dialogOf<rkPoseDialog>(panels_->pose);
}

ContentsPanelLink* CTarvikView::contentsPanel() const {
    return static_cast<ContentsPanelLink*>(panels_->contents.panel());
}

void CTarvikView::SavePse() {
    if (document_)
        document_->OnFileSavePse();
}

int CTarvikView::SavePseFile(const std::string& path) {
    return document_ && document_->SavePseFile(path) ? 1 : 0;
}

void CTarvikView::SaveKfm() {
    if (document_)
        document_->OnFileSaveKfm();
}

void CTarvikView::OpenKfmFile(const std::string& path) {
    // Dropped or previewed, the motion is taken without the offers: what it replaced is gone,
    // and so are the edited marks, which would offer to save the motion just loaded.
    if (document_ && document_->OpenKfmFile(path))
        editedWorkReplaced();
}

void CTarvikView::DropSoundFile(const std::string& path) {
    if (ContentsPanelLink* contents = contentsPanel())
        contents->SetDroppedSound(path);
}

void CTarvikView::DropLedFile(const std::string& path) {
    if (ContentsPanelLink* contents = contentsPanel())
        contents->SetDroppedLed(path);
}

void CTarvikView::CopyMwcText() {
    if (ContentsPanelLink* contents = contentsPanel())
        contents->CopyMwcTextToClipboard();
}

QString CTarvikView::GetRobotIPAddress() {
    if (ContentsPanelLink* contents = contentsPanel())
        return toQString(contents->GetIPAddress());
    prompter_.message("Please Show Contents Dialog", MessageIcon::Information);
    return toQString(settings_.getString(ViewSection, RobotAddressKey, DefaultRobotAddress));
}
