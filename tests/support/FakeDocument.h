#pragma once
// A document whose windows, joints, settings and questions are all in memory; poses are read
// from the files their paths name.

#include "motion/CTarvikDoc.h"
#include "motion/PoseSource.h"
#include "support/FakeDocumentWindows.h"
#include "support/FakeJoints.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"

struct FakeDocument {
    RecordingPrompter prompter;
    MemorySettings settings;
    FakeJoints joints;
    FakeWindows windows;
    FilePoseSource files;
    CTarvikDoc doc{prompter, settings, joints, files};

    FakeDocument() { doc.attachWindows(&windows); }
};
