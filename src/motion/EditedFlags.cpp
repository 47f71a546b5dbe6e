/*
 * Defines both edit flags; each starts at zero, meaning unedited.
 */
#include "motion/EditedFlags.h"

int PoseEdited = 0;
int MotionEdited = 0;
