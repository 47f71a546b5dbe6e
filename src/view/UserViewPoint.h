#pragma once
// The user view point kept in the settings: the eye and the two turns that "Record User View
// Point" writes and "Jump to User View Point" reads.

#include "model/Timelines.h"

class SettingsStore;

// Each value as "%f" text, in the order eye x, y, z, rotation x, y.
void recordUserViewPoint(SettingsStore& store, const CameraFrame& camera);
// A value that is missing, not a number or beyond the float range reads as 0.
CameraFrame readUserViewPoint(const SettingsStore& store);
