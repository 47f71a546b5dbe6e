#pragma once
// The view's camera: the eye and two turns that the scene is drawn from, and the lens. The
// mouse, the home position, the user view point, the camera path and the movie drive it.

struct CameraFrame;

struct ViewCamera {
    // Scene units (metres) for the eye, degrees for the turns and the field of view.
    float eyeX = 0.0f, eyeY = 0.3f, eyeZ = 10.0f;
    float rotationX = 0.0f, rotationY = 0.0f;
    float fieldOfView = 30.0f, nearPlane = 1.0f, farPlane = 60.0f;

    // The home position: everything as the view starts.
    void home() { *this = ViewCamera{}; }
    // The eye and the turns of a camera-path entry; the lens stays.
    void take(const CameraFrame& frame);
    // The eye and the turns, as a camera-path entry holds them.
    CameraFrame frame() const;
};
