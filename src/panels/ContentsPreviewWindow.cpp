#include "panels/ContentsPreviewWindow.h"

#include "panels/rkContentsDialog.h"
#include "platform/QtText.h"

#include <QComboBox>
#include <QGuiApplication>

namespace {

// The wait cursor until the entry is listed or the preview ends, whichever comes first; an
// autoplay then runs with the normal cursor.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { release(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    void release() {
        if (held_)
            QGuiApplication::restoreOverrideCursor();
        held_ = false;
    }

private:
    bool held_ = true;
};

} // namespace

void PreviewMwcidInWindow(rkContentsDialog& panel) {
    WaitCursor wait;
    ContentPreview& preview = panel.control().preview();
    QComboBox* commands = panel.commandList();
    preview.previewListed = [&wait, commands] {
        commands->setCurrentIndex(0);
        wait.release();
    };
    panel.control().PreviewMwcid(toStdString(panel.previewChooser()->currentText()));
    preview.previewListed = nullptr;
}
