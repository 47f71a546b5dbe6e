/*
 * Checks PanelHosting through its motion, pose and contents slots, giving it LoggedPanel objects
 * that write each call to a shared log, so the order of place, show and bring-to-front can be
 * compared. A slot's command builds its panel through the maker on first use, places it, and then
 * shows it unless the Dialog setting for that panel is 0. Later commands toggle the panel and
 * write 1 or 0. DockPanels places panels only while moving with dialogs is on, and holdPlacements
 * defers the first placement until windowPlaced.
 */
#include "support/MemorySettings.h"
#include "view/PanelHosting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class LoggedPanel : public HostedPanel {
public:
    LoggedPanel(std::vector<std::string>& log, std::string name)
        : log_(log), name_(std::move(name)) {}
    void showPanel() override { log_.push_back(name_ + " show"); }
    void hidePanel() override { log_.push_back(name_ + " hide"); }
    void bringToFront() override { log_.push_back(name_ + " to the front"); }
    void placeBesideView() override { log_.push_back(name_ + " place"); }
    // keepsClear lets a test decide whether the panel's present place still keeps clear of the
    // view. That decides whether showing the panel again places it anew.
    bool placeKeepsClear() const override { return keepsClear; }

    bool keepsClear = true;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class PanelHostingTest : public ::testing::Test {
protected:
    std::function<std::unique_ptr<HostedPanel>()> maker(const std::string& name) {
        // The closure captures the fixture, so each panel it builds logs into the fixture's log
        // under the given name.
        return [this, name] { return std::make_unique<LoggedPanel>(log, name); };
    }
    MemorySettings settings;
    std::vector<std::string> log;
    PanelHosting hosting;
};

TEST_F(PanelHostingTest, FirstCommandCreatesPlacedThenShownWithoutWritingTheSetting) {
    hosting.motion.command(settings, maker("motion"));
    EXPECT_TRUE(hosting.motion.exists());
    EXPECT_TRUE(hosting.motion.shown());
    // Place comes before show. With no stored setting, the first command writes none.
    EXPECT_EQ(log, (std::vector<std::string>{"motion place", "motion show"}));
    EXPECT_FALSE(settings.has("Dialog", "ViewMotionDialog"));
}

TEST_F(PanelHostingTest, PanelSetToZeroIsCreatedHiddenAndTheFirstCommandShowsItAndWritesOne) {
    settings.setInt("Dialog", "ViewPoseDialog", 0);
    hosting.pose.command(settings, maker("pose"));
    EXPECT_TRUE(hosting.pose.exists());
    // A stored 0 still builds and places the panel but leaves it hidden. The next command shows
    // it, brings it to the front and records 1.
    EXPECT_FALSE(hosting.pose.shown());
    EXPECT_EQ(log, (std::vector<std::string>{"pose place"}));

    log.clear();
    hosting.pose.command(settings, maker("pose"));
    EXPECT_TRUE(hosting.pose.shown());
    EXPECT_EQ(log, (std::vector<std::string>{"pose show", "pose to the front"}));
    EXPECT_EQ(settings.getInt("Dialog", "ViewPoseDialog", -1), 1);
}

TEST_F(PanelHostingTest, CommandHidesAShownPanelAndWritesZero) {
    hosting.contents.command(settings, maker("contents"));
    // The first command builds and shows the panel; the second hides it and records 0.
    hosting.contents.command(settings, maker("contents"));
    EXPECT_FALSE(hosting.contents.shown());
    EXPECT_EQ(settings.getInt("Dialog", "ViewContentsDialog", -1), 0);
}

TEST_F(PanelHostingTest, ClosedPanelIsRememberedAsTheMenuToggleIs) {
    hosting.motion.command(settings, maker("motion"));
    // closed() stands for the panel being closed on its own. It records 0 just as hiding from the
    // menu does, so the next command shows the panel and records 1.
    hosting.motion.closed(settings);
    EXPECT_FALSE(hosting.motion.shown());
    EXPECT_EQ(settings.getInt("Dialog", "ViewMotionDialog", -1), 0);
    hosting.motion.command(settings, maker("motion"));
    EXPECT_TRUE(hosting.motion.shown());
    EXPECT_EQ(settings.getInt("Dialog", "ViewMotionDialog", -1), 1);
}

TEST_F(PanelHostingTest, PanelShownAgainIsPlacedOnlyWhereItsPlaceNoLongerKeepsClear) {
    hosting.pose.command(settings, maker("pose"));
    auto* pose = static_cast<LoggedPanel*>(hosting.pose.panel());
    for (const bool keepsClear : {true, false}) {
        // Each pass hides the panel, sets whether its place keeps clear, then shows it again.
        // Place is logged between show and front only when keepsClear is false.
        hosting.pose.command(settings, maker("pose"));
        pose->keepsClear = keepsClear;
        log.clear();
        hosting.pose.command(settings, maker("pose"));
        const std::vector<std::string> shownAgain =
            keepsClear ? std::vector<std::string>{"pose show", "pose to the front"}
                       : std::vector<std::string>{"pose show", "pose place", "pose to the front"};
        EXPECT_EQ(log, shownAgain);
    }
}

TEST_F(PanelHostingTest, PanelThatCannotBeMadeStaysAbsent) {
    // A maker that returns null leaves the slot with no panel, neither existing nor shown.
    // DockPanels is still called over the empty slot.
    hosting.contents.command(settings, [] { return std::unique_ptr<HostedPanel>(); });
    EXPECT_FALSE(hosting.contents.exists());
    EXPECT_FALSE(hosting.contents.shown());
    hosting.DockPanels();
}

TEST_F(PanelHostingTest, DockPlacesEveryPanelHiddenOnesIncludedOnlyWhileMovingTogether) {
    settings.setInt("Dialog", "ViewPoseDialog", 0);
    hosting.motion.command(settings, maker("motion"));
    hosting.pose.command(settings, maker("pose"));
    hosting.contents.command(settings, maker("contents"));
    log.clear();
    // While moving together is off, DockPanels logs nothing. After toggling it on, every built
    // panel is placed in slot order, the hidden pose panel too.
    hosting.DockPanels();
    EXPECT_TRUE(log.empty());
    hosting.toggleMoveWithDialogs();
    hosting.DockPanels();
    EXPECT_EQ(log, (std::vector<std::string>{"motion place", "pose place", "contents place"}));
}

TEST_F(PanelHostingTest, PanelsMadeBeforeTheWindowIsPlacedArePlacedAndShownOnceWhenItIs) {
    settings.setInt("Dialog", "ViewPoseDialog", 0);
    hosting.toggleMoveWithDialogs();
    // With placements held, commands given false build panels but log nothing, and DockPanels logs
    // nothing either.
    hosting.holdPlacements();
    hosting.motion.command(settings, maker("motion"), false);
    hosting.pose.command(settings, maker("pose"), false);
    hosting.DockPanels();
    EXPECT_TRUE(log.empty());

    // The first windowPlaced places both panels and shows motion, while pose stays hidden by its
    // stored 0. A second call does nothing. DockPanels then places both again, since moving
    // together is on.
    hosting.windowPlaced();
    EXPECT_EQ(log, (std::vector<std::string>{"motion place", "motion show", "pose place"}));
    log.clear();
    hosting.windowPlaced();
    EXPECT_TRUE(log.empty());
    hosting.DockPanels();
    EXPECT_EQ(log, (std::vector<std::string>{"motion place", "pose place"}));
}

} // namespace
