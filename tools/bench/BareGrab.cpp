/*
 * Captures a fixed rectangle of the X root window into one shared-memory XImage, and times a plain
 * XGetImage of the same rectangle for comparison. The constructor opens the display, creates the
 * image, backs it with a private System V segment and attaches that segment to the server. Grab
 * then refills the same image on each call. The destructor detaches from the server and syncs
 * before unmapping the memory and closing the display.
 */
#include "BareGrab.h"

#include "BenchUtil.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

struct BareGrab::Parts {
    Display* display;
    XShmSegmentInfo segment{};
    XImage* image;
    int x, y, width, height;
};

BareGrab::BareGrab(int x, int y, int width, int height) : parts_(new Parts)
{
    Parts& p = *parts_;
    p.x = x, p.y = y, p.width = width, p.height = height;
    p.display = XOpenDisplay(nullptr);
    const int screen = DefaultScreen(p.display);
    p.image = XShmCreateImage(p.display, DefaultVisual(p.display, screen), DefaultDepth(p.display, screen), ZPixmap,
                              nullptr, &p.segment, width, height);
    p.segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(p.image->bytes_per_line) * height, IPC_CREAT | 0600);
    p.segment.shmaddr = p.image->data = static_cast<char*>(shmat(p.segment.shmid, nullptr, 0));
    p.segment.readOnly = False;
    XShmAttach(p.display, &p.segment);
    XSync(p.display, False);
    // The segment is marked for removal only after XSync has made the server attach. It lasts
    // until the last detach, so neither process can leave it behind.
    shmctl(p.segment.shmid, IPC_RMID, nullptr);
}

BareGrab::~BareGrab()
{
    Parts& p = *parts_;
    XShmDetach(p.display, &p.segment);
    XSync(p.display, False);
    shmdt(p.segment.shmaddr);
    XFree(p.image);
    XCloseDisplay(p.display);
    delete parts_;
}

void BareGrab::Grab()
{
    XShmGetImage(parts_->display, DefaultRootWindow(parts_->display), parts_->image, parts_->x, parts_->y, AllPlanes);
}

double BareGrab::PlainXGetImageMs()
{
    Parts& p = *parts_;
    const double start = NowMs();
    // XGetImage allocates a new image on every call, and that allocation is part of the timed
    // span. Destroying the image is kept outside it.
    XImage* image = XGetImage(p.display, DefaultRootWindow(p.display), p.x, p.y, p.width, p.height, AllPlanes, ZPixmap);
    const double elapsed = NowMs() - start;
    XDestroyImage(image);
    return elapsed;
}
