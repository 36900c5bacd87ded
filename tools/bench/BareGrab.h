// The floor for grabbing: a bare MIT-SHM grab of one root rectangle, with
// its segment and image made once and reused. Xlib stays in the .cpp: its
// names clash with the layer's (Screen).
#pragma once

class BareGrab {
public:
    BareGrab(int x, int y, int width, int height);
    ~BareGrab();
    void Grab();
    // Milliseconds of one plain XGetImage of the same rectangle.
    double PlainXGetImageMs();

private:
    struct Parts;
    Parts* parts_;
};
