// The screen image, the motion movie and the ball and camera paths: the File menu's four
// commands on the view. The formats and the export's order of work are the core's; here the
// pixels are read back and the frames made current and drawn.
#include "view/CTarvikView.h"

#include "motion/CTarvikDoc.h"
#include "platform/AviMovieWriter.h"
#include "platform/CompressorDialog.h"
#include "platform/Prompter.h"
#include "view/BmpImage.h"
#include "view/DisplayValues.h"
#include "view/MotionMovie.h"
#include "view/PathMotion.h"
#include "view/ViewScene.h"

#include <GL/gl.h>

#include <functional>
#include <new>

namespace {

// The view as the movie export sees it.
class ViewFrames : public MovieFrameSource {
public:
    ViewFrames(std::function<void(int, std::vector<std::uint8_t>&)> draw,
               std::function<void(const std::string&)> status)
        : draw_(std::move(draw)), status_(std::move(status)) {}
    void drawFrame(int frame, std::vector<std::uint8_t>& rgb) override { draw_(frame, rgb); }
    void setStatusText(const std::string& text) override { status_(text); }

private:
    std::function<void(int, std::vector<std::uint8_t>&)> draw_;
    std::function<void(const std::string&)> status_;
};

// Room for a picture of that size; false when there is none.
bool holdPicture(std::vector<std::uint8_t>& rgb, QSize size) {
    try {
        rgb.resize(3 * static_cast<std::size_t>(size.width()) *
                   static_cast<std::size_t>(size.height()));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

QSize CTarvikView::framePixelSize() const {
    const qreal ratio = devicePixelRatioF();
    return {qRound(width() * ratio), qRound(height() * ratio)};
}

void CTarvikView::readFramePixels(std::vector<std::uint8_t>& rgb) {
    const QSize size = framePixelSize();
    if (!context() || rgb.size() < 3 * static_cast<std::size_t>(size.width()) *
                                       static_cast<std::size_t>(size.height()))
        return;
    // The widget's own framebuffer holds the frame as last drawn.
    makeCurrent();
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width(), size.height(), GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
}

bool CTarvikView::WriteBmpFile(const std::string& path) {
    const QSize size = framePixelSize();
    std::vector<std::uint8_t> rgb;
    if (!holdPicture(rgb, size)) {
        prompter_.message("Can't Allocate image buffer", MessageIcon::Stop);
        return false;
    }
    readFramePixels(rgb);
    return ::WriteBmpFile(prompter_, path, {size.width(), size.height(), rgb});
}

void CTarvikView::OnSaveScreenImage() {
    std::vector<std::uint8_t> rgb;
    saveScreenImage(prompter_, settings_, [this, &rgb] {
        // A picture there is no room for reads as none, which saveScreenImage refuses.
        const QSize size = framePixelSize();
        if (holdPicture(rgb, size))
            readFramePixels(rgb);
        return ScreenPixels{size.width(), size.height(), rgb};
    });
}

void CTarvikView::OnSaveMotionMovie() {
    if (document_ && document_->refusesUnbuiltFrames())
        return;
    const QSize size = framePixelSize();
    ViewFrames frames(
        [this](int frame, std::vector<std::uint8_t>& rgb) {
            SetFrame(frame);
            RenderScene();
            readFramePixels(rgb);
        },
        [this](const std::string& text) { showStatus(text); });
    AviMovieWriter writer;
    keepShownPose([&] {
        saveMotionMovie(prompter_, settings_, *compressorChooser_,
                        movieEncodersFor(size.width(), size.height()), writer, frames,
                        {size.width(), size.height(), lastFrameIndex()});
    });
}

void CTarvikView::OnOpenBallMotion() {
    openBallMotion(prompter_, settings_, [this](const BallLook& look) {
        SetBall(look.red, look.green, look.blue, look.radius);
    });
}

void CTarvikView::OnOpenCameraMotion() {
    openCameraMotion(prompter_, settings_, [this] { SetFrame(0); });
}

void CTarvikView::SetBall(float red, float green, float blue, float radius) {
    scene_->ballColor[0] = red;
    scene_->ballColor[1] = green;
    scene_->ballColor[2] = blue;
    scene_->ballRadius = radius;
    BallLoaded = 1;
    BallShown = 1;
}
