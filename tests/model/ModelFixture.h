#pragma once
// Each test starts with empty registries, pick numbers from 0 and part numbers from 512, the
// first frame current, an unedited pose, and the model's messages recorded.

#include "model/ModelMessages.h"
#include "model/Timelines.h"
#include "model/rkCoordinate.h"
#include "model/rkPart.h"
#include "motion/EditedFlags.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        rkCoordinate::clearRegistries();
        rkPart::clearRegistry();
        CurrentFrame = 0;
        PoseEdited = 0;
        setModelPrompter(&prompter);
    }
    void TearDown() override {
        setModelPrompter(nullptr);
        CurrentFrame = 0;
        PoseEdited = 0;
    }

    RecordingPrompter prompter;
};
