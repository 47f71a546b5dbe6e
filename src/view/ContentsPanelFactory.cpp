/*
 * Builds the Contents Control panel for a view and ties it back to that view. The panel reaches
 * the view only through ViewContentsOwner, which passes each request on to the view's own methods.
 * The factory gives the panel the view's settings, prompter and sound device, sets the main window
 * and makes the panel owned by the view.
 */
#include "view/ContentsPanelFactory.h"

#include "content/ContentsOwner.h"
#include "motion/CTarvikDoc.h"
#include "panels/rkContentsDialog.h"
#include "platform/OwnedWindow.h"
#include "view/CTarvikView.h"

namespace {

// The view as the Contents Control panel sees it.
class ViewContentsOwner : public ContentsOwner {
public:
    explicit ViewContentsOwner(CTarvikView& view) : view_(view) {}
    void contentsDialogClosed() override { view_.OnContentsDialogClosed(); }
    int midiDelay() const override { return view_.midiDelay(); }
    void setMidiDelay(int milliseconds) override { view_.SetMidiDelay(milliseconds); }
    std::string kfmFileName() const override {
        // The document may not be set yet; the panel then gets an empty keyframe file name.
        return view_.document() ? view_.document()->GetKfmFileName() : std::string();
    }
    void SetMidiDelayMode(bool on) override { view_.SetMidiDelayMode(on); }
    void OpenKfmFile(const std::string& path) override { view_.OpenKfmFile(path); }
    void OnPlay() override { view_.OnPlay(); }
    ScreenRect viewScreenRect() const override {
        // The view's client area in screen coordinates: its top-left corner mapped to global, with
        // the view's width and height.
        const QPoint topLeft = view_.mapToGlobal(QPoint(0, 0));
        return {topLeft.x(), topLeft.y(), view_.width(), view_.height()};
    }

private:
    CTarvikView& view_;
};

} // namespace

std::unique_ptr<ContentsPanelLink> makeContentsPanel(CTarvikView& view) {
    auto panel =
        std::make_unique<rkContentsDialog>(std::make_unique<ViewContentsOwner>(view),
                                           view.settings(), view.prompter(), view.soundDevice());
    panel->setMainWindow(view.window());
    makeOwnedBy(*panel, view);
    return panel;
}
