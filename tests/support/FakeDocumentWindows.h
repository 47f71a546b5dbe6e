/*
 * FakeWindows answers the document's questions from its public fields and from a KeyframeList. The
 * calls that change state write into those fields, and the others only add a word to log, so a
 * test can check their order. Making a frame current always lands in frames and then reaches
 * onSetFrame, when it is set.
 */
#pragma once
// The windows' side of the document: a keyframe list as the Motion Control panel keeps it, the
// body values, the title, and a log of the calls that have no state of their own.

#include "motion/DocumentWindows.h"
#include "panels/KeyframeList.h"

#include <functional>
#include <string>
#include <vector>

class FakeWindows : public DocumentWindows {
public:
    int keyframeCount() const override { return list.count(); }
    std::string posePath(int k) const override { return list.path(k); }
    int interval(int k) const override { return list.interval(k); }
    std::string motionRoot() const override { return root; }
    bool useMotionRoot() const override { return rootTicked; }
    void deleteAll() override {
        list.clear();
        log.push_back("deleteAll");
    }
    void appendPose(const std::string& path) override {
        // When the root is ticked, the root is joined straight to the path with no separator put
        // between them; the list gets both the joined path and the path as given.
        const std::string stored = rootTicked ? root + path : path;
        // Only a refusal is logged; a pose that is taken leaves no entry in log.
        if (list.appendPose(stored, path) != ListRefusal::None)
            log.push_back("refused");
    }
    void setLastInterval(int interval) override { list.setLastInterval(interval); }
    void rebuildFrames() override { log.push_back("rebuild"); }
    BodyPosture bodyPosture() const override { return body; }
    void setBody(const BodyPosture& values, int count) override {
        // Each value that forEach hands over, up to count, overwrites the matching entry of body;
        // entries it does not visit keep their earlier values.
        values.forEach([this](BodyValue which, double value) { body[which] = value; }, count);
    }
    void setWindowTitle(const std::string& text) override { title = text; }
    void renderScene() override { log.push_back("render"); }
    void documentStateChanged() override { log.push_back("changed"); }
    int lastFrameIndex() const override { return lastFrame; }
    std::string unbuiltFramesMessage() const override { return list.unbuiltFramesMessage(); }
    void setFrame(int frame) override {
        frames.push_back(frame);
        if (onSetFrame)
            onSetFrame(frame);
    }
    // Runs walk at once and restores nothing afterwards.
    void keepShownPose(const std::function<void()>& walk) override { walk(); }
    void showFrame(int frame) override {
        // Going through setFrame means onSetFrame runs before "show" is logged.
        setFrame(frame);
        log.push_back("show " + std::to_string(frame));
    }

    KeyframeList list;
    std::string root;
    bool rootTicked = false;
    BodyPosture body;
    std::string title;
    std::vector<std::string> log;
    int lastFrame = 0;
    std::vector<int> frames; // every frame made current, in order
    std::function<void(int)> onSetFrame;
};
