#include "view/DisplayValues.h"

int RenderShaded = 1;
int MidDropIsLed = 0;
int CameraMotionLoaded = 0;
int RenderBusy = 0;
