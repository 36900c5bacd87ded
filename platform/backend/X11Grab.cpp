/*
 * Grabs rectangles of the root window's pixels on a separate X connection, which one
 * function-local Grabber opens on first use to the same display Qt uses. A grab first tries
 * MIT-SHM into a shared segment and image kept between grabs; after any failure on that path it
 * drops shared memory for good and uses XGetImage. Errors are caught by an ErrorTrap, which swaps
 * in a handler that records them in errorSeen for the trap's lifetime. The returned RootPixels
 * point into memory the Grabber owns, which the next grab reuses or frees.
 */
#include "X11Grab.h"
#include "XDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace x11 {
namespace {

// Errors on our connection are caught, not fatal: a refused attach or grab
// only switches to the plain path.
bool errorSeen = false;
int NoteError(Display*, XErrorEvent*)
{
    // Returning normally, instead of letting Xlib's default handler end the program, lets the
    // trap's owner test the flag.
    errorSeen = true;
    return 0;
}

class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display_(display), previous_(XSetErrorHandler(NoteError))
    {
        // Clearing the flag here keeps an error from an earlier trap out of this one.
        errorSeen = false;
    }
    ~ErrorTrap() { XSetErrorHandler(previous_); }
    // After a request without a reply: waits for the server's answer.
    bool Failed()
    {
        // XSync waits until the server has processed every request sent, so any error has reached
        // NoteError before the flag is read.
        XSync(display_, False);
        return errorSeen;
    }
    // After a request with a reply, which already carried any error.
    bool Seen() const { return errorSeen; }

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

// Grabs use a connection of their own, so Qt's event handling and its
// error handler never see their requests.
class Grabber {
public:
    ~Grabber() { Close(); }

    Display* Connection()
    {
        // triedOpen_ makes a failed open final: later calls return null without retrying.
        if (!display_ && !triedOpen_) {
            triedOpen_ = true;
            Display* qtDisplay = QtDisplay();
            if (qtDisplay)
                display_ = XOpenDisplay(DisplayString(qtDisplay));
            if (display_)
                useShm_ = XShmQueryExtension(display_);
        }
        return display_;
    }

    bool Grab(int x, int y, int width, int height, RootPixels& pixels)
    {
        Display* display = Connection();
        if (!display || width <= 0 || height <= 0)
            return false;
        // When the shared path fails, GrabShared has already cleared useShm_, so this grab and all
        // later ones use GrabPlain.
        XImage* image = useShm_ ? GrabShared(x, y, width, height) : nullptr;
        if (!image)
            image = GrabPlain(x, y, width, height);
        if (!image)
            return false;
        // Width and height are the requested ones; bytesPerLine can exceed width times bytes per
        // pixel because of row padding.
        pixels.data = reinterpret_cast<const uint8_t*>(image->data);
        pixels.width = width;
        pixels.height = height;
        pixels.bytesPerLine = image->bytes_per_line;
        pixels.bitsPerPixel = image->bits_per_pixel;
        pixels.lsbFirst = image->byte_order == LSBFirst;
        pixels.redMask = image->red_mask;
        pixels.greenMask = image->green_mask;
        pixels.blueMask = image->blue_mask;
        return true;
    }

    bool UsesShm() { return Connection() && useShm_; }

private:
    XImage* GrabShared(int x, int y, int width, int height)
    {
        Display* display = display_;
        const int screen = DefaultScreen(display);
        // The image header is reused only for the same size; a new size recreates it, while
        // EnsureSegment may still keep the segment.
        if (!sharedImage_ || sharedImage_->width != width || sharedImage_->height != height) {
            DropSharedImage();
            sharedImage_ = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                                           ZPixmap, nullptr, &segment_, width, height);
            // Size example: 1000 pixels of 32 bits give bytes_per_line 4000, and 600 rows need
            // 2,400,000 bytes.
            if (!sharedImage_ || !EnsureSegment(static_cast<size_t>(sharedImage_->bytes_per_line) * height)) {
                GiveUpShm();
                return nullptr;
            }
            sharedImage_->data = segment_.shmaddr;
        }
        ErrorTrap trap(display);
        // XShmGetImage waits for its reply, so any error has already set errorSeen without an
        // extra XSync.
        const Status status = XShmGetImage(display, DefaultRootWindow(display), sharedImage_, x, y, AllPlanes);
        if (!status || trap.Seen()) {
            GiveUpShm();
            return nullptr;
        }
        return sharedImage_;
    }

    // One segment serves every size up to the largest grabbed so far.
    bool EnsureSegment(size_t size)
    {
        // The segment only grows: after a 1000x600 grab, a 200x100 grab fits the same segment,
        // while a larger one replaces it.
        if (segmentSize_ >= size)
            return true;
        DropSegment();
        segment_.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (segment_.shmid < 0)
            return false;
        segment_.shmaddr = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
        if (segment_.shmaddr == reinterpret_cast<char*>(-1)) {
            shmctl(segment_.shmid, IPC_RMID, nullptr);
            segment_.shmaddr = nullptr;
            return false;
        }
        segment_.readOnly = False;
        ErrorTrap trap(display_);
        // XShmAttach has no reply, so Failed syncs to learn whether the server could map the
        // segment.
        const bool attached = XShmAttach(display_, &segment_) && !trap.Failed();
        // Marked for removal at once: the segment goes when both sides detach,
        // even if the program is killed.
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        if (!attached) {
            shmdt(segment_.shmaddr);
            segment_.shmaddr = nullptr;
            return false;
        }
        segmentSize_ = size;
        return true;
    }

    void DropSegment()
    {
        if (!segment_.shmaddr)
            return;
        if (segmentSize_ > 0) {
            // The server detaches first, and XSync waits for that before shmdt removes the local
            // mapping.
            XShmDetach(display_, &segment_);
            XSync(display_, False);
        }
        shmdt(segment_.shmaddr);
        segment_.shmaddr = nullptr;
        segmentSize_ = 0;
    }

    void DropSharedImage()
    {
        if (!sharedImage_)
            return;
        // The header only: the data is the segment's, obdata points at it.
        XFree(sharedImage_);
        sharedImage_ = nullptr;
    }

    void GiveUpShm()
    {
        DropSharedImage();
        DropSegment();
        useShm_ = false;
    }

    XImage* GrabPlain(int x, int y, int width, int height)
    {
        // Freeing the previous plain image here is what ends the validity of pixels from the last
        // plain grab.
        if (plainImage_)
            XDestroyImage(plainImage_);
        ErrorTrap trap(display_);
        plainImage_ = XGetImage(display_, DefaultRootWindow(display_), x, y, width, height, AllPlanes, ZPixmap);
        // An error reported alongside a non-null image still counts as a failed grab.
        if (trap.Seen() && plainImage_) {
            XDestroyImage(plainImage_);
            plainImage_ = nullptr;
        }
        return plainImage_;
    }

    void Close()
    {
        if (!display_)
            return;
        DropSharedImage();
        DropSegment();
        if (plainImage_)
            XDestroyImage(plainImage_);
        // Also runs from the destructor of the function-local static at program exit.
        XCloseDisplay(display_);
        display_ = nullptr;
    }

    Display* display_ = nullptr;
    bool triedOpen_ = false;
    bool useShm_ = false;
    XShmSegmentInfo segment_{};
    size_t segmentSize_ = 0;
    XImage* sharedImage_ = nullptr;
    XImage* plainImage_ = nullptr;
};

Grabber& TheGrabber()
{
    // Constructed on the first call; later calls return the same instance and its open connection.
    static Grabber grabber;
    return grabber;
}

} // namespace

bool RootSize(int& width, int& height)
{
    Display* display = TheGrabber().Connection();
    if (!display)
        return false;
    Window root;
    int x, y;
    unsigned w, h, border, depth;
    // The root size is read on the grabber's connection, which opens it if needed.
    if (!XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &w, &h, &border, &depth))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool GrabRoot(int x, int y, int width, int height, RootPixels& pixels)
{
    return TheGrabber().Grab(x, y, width, height, pixels);
}

bool UsesSharedMemory()
{
    return TheGrabber().UsesShm();
}

} // namespace x11
