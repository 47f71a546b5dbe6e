#pragma once
// Set by editing the pose (joint drags, the Pose Control panel) and the motion (the Motion
// Control panel); cleared by the saves and by the offers to save.

extern int PoseEdited;
extern int MotionEdited;
