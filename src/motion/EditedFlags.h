#pragma once
// Set by editing the pose (joint drags, the Pose Control panel) and the motion (the Motion
// Control panel); cleared by the saves when they are done, and by an action that offered to save
// once it replaced or closed what the user chose not to save (SaveOffers.h).

extern int PoseEdited;
extern int MotionEdited;
