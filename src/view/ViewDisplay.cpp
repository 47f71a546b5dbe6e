// The View menu's display options: shading, colours, the background, the ground, the second
// and third robot, the ball and the cycling light. Each draws the scene at once unless it says
// otherwise, and tells the menu its state changed.
#include "view/CTarvikView.h"

#include "view/DisplayDialogs.h"
#include "view/DisplayValues.h"
#include "view/ViewScene.h"

#include <GL/gl.h>

void CTarvikView::OnViewShade() {
    setShading(1);
}

void CTarvikView::OnViewWireframe() {
    setShading(0);
}

void CTarvikView::setShading(int shaded) {
    RenderShaded = shaded;
    ShapeSolid = shaded;
    withContext([shaded] { glPolygonMode(GL_FRONT_AND_BACK, shaded ? GL_FILL : GL_LINE); });
    RenderScene();
    emit displayChanged();
}

void CTarvikView::OnColorScheme(int scheme) {
    ColorScheme = scheme;
    RenderScene();
    emit displayChanged();
}

// The scheme stays: the user colour shows once "User" is chosen.
void CTarvikView::OnSetUserColor() {
    const std::optional<ColorBytes> color = dialogs_->chooseColor();
    if (!color)
        return;
    UserRobotColor = colorFromBytes(*color);
    viewSettings_.userRobotColor = UserRobotColor;
    RenderScene();
    viewSettings_.saveUserRobotColor(settings_);
}

void CTarvikView::OnSetBackgroundColor() {
    const std::optional<ColorBytes> color = dialogs_->chooseColor();
    if (!color)
        return;
    const std::array<float, 4> rgba = colorFromBytes(*color);
    viewSettings_.background = {rgba[0], rgba[1], rgba[2]};
    RenderScene();
    viewSettings_.saveBackground(settings_);
}

void CTarvikView::OnGround(int mode) {
    // A texture that can't be read keeps the texture mode chosen, with the ground of before.
    const bool built = BuildGround(mode);
    emit displayChanged();
    if (built)
        RenderScene();
}

void CTarvikView::OnSetGroundColor() {
    if (const std::optional<ColorBytes> color = dialogs_->chooseColor()) {
        viewSettings_.groundColor = colorFromBytes(*color);
        viewSettings_.saveGroundColor(settings_);
    }
    // The grid and the plane take the colour now, chosen or not; no ground and the textured
    // plane are left as they are.
    const int mode = viewSettings_.groundMode;
    if (mode == 1 || mode == 2) {
        BuildGround(mode);
        RenderScene();
    }
}

void CTarvikView::OnTwinKorus() {
    if (scene_->secondRobot)
        scene_->thirdRobot = false;
    scene_->secondRobot = !scene_->secondRobot;
    RenderScene();
    emit displayChanged();
}

void CTarvikView::OnSet2ndKoru() {
    askSecondRobotPlacement(*dialogs_, viewSettings_);
    RenderScene();
    // Written whether or not the prompts were confirmed.
    viewSettings_.saveSecondRobot(settings_);
}

void CTarvikView::OnThirdKoru() {
    scene_->thirdRobot = true;
    RenderScene();
    emit displayChanged();
}

void CTarvikView::OnPinkBall() {
    BallShown = BallShown ? 0 : 1;
    RenderScene();
    emit displayChanged();
}

void CTarvikView::OnEnableSpotlight() {
    // Switched off, the scene's next draw disables light 1.
    scene_->spotlight = !scene_->spotlight;
    RenderScene();
    emit displayChanged();
}

bool CTarvikView::secondRobotShown() const {
    return scene_->secondRobot;
}

bool CTarvikView::thirdRobotShown() const {
    return scene_->thirdRobot;
}

bool CTarvikView::spotlightOn() const {
    return scene_->spotlight;
}

ItemState CTarvikView::displayItem(Command command) const {
    const DisplayState state{.renderShaded = RenderShaded,
                             .modelType = ModelType,
                             .colorScheme = ColorScheme,
                             .groundMode = viewSettings_.groundMode,
                             .secondRobot = scene_->secondRobot,
                             .thirdRobot = scene_->thirdRobot,
                             .ballShown = BallShown != 0,
                             .spotlight = scene_->spotlight};
    return displayCommandState(command, state).value_or(ItemState{});
}
