// Capture benchmark: per frame, the stages of a save as the program runs
// them (grab, conversion, encode, write) and the real path end to end, beside
// the floor (a bare MIT-SHM grab, a bare libjpeg-turbo encode with the same
// settings, buffers reused, and a bare write: open, write, close), plain
// XGetImage, and scrot. The floor's write leaves out what the program's safe
// replace costs, so total / floor shows that cost too.
//
//   bench_capture [frames] [folder]     (needs DISPLAY, a 24-bit screen of at
//                                        least 1952 x 1112; tools/bench/run.sh)
#include "Bitmap.h"
#include "Forms.h"
#include "Gdi.h"
#include "ScreenPixels.h"
#include "Jpeg.h"
#include "ReplaceFile.h"
#include "backend/X11Grab.h"

#include "BareGrab.h"
#include "BenchUtil.h"
#include "PhotoWindow.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <jpeglib.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr int Left = 16, Top = 16;

// The floor for encoding: libjpeg-turbo straight from the BGR rows into a
// reused memory buffer, with the program's settings.
class BareEncode {
public:
    explicit BareEncode(const TBitmap& frame) : frame_(frame), buffer_(nullptr), size_(0)
    {
        info_.err = jpeg_std_error(&errors_);
        jpeg_create_compress(&info_);
        capacity_ = frame.RowBytes() * frame.Height() + 65536;
        buffer_ = static_cast<unsigned char*>(std::malloc(capacity_));
        rows_.resize(frame.Height());
        for (int row = 0; row < frame.Height(); ++row)
            rows_[row] = const_cast<JSAMPROW>(frame.ScanLine(row));
    }
    ~BareEncode()
    {
        jpeg_destroy_compress(&info_);
        std::free(buffer_);
    }
    size_t Encode()
    {
        size_ = capacity_;
        jpeg_mem_dest(&info_, &buffer_, &size_);
        info_.image_width = frame_.Width();
        info_.image_height = frame_.Height();
        info_.input_components = 3;
        info_.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&info_);
        jpeg_set_quality(&info_, 100, TRUE);
        info_.dct_method = JDCT_FLOAT;
        jpeg_start_compress(&info_, TRUE);
        jpeg_write_scanlines(&info_, rows_.data(), frame_.Height());
        jpeg_finish_compress(&info_);
        return size_;
    }
    const unsigned char* Data() const { return buffer_; }

private:
    const TBitmap& frame_;
    jpeg_compress_struct info_{};
    jpeg_error_mgr errors_{};
    unsigned char* buffer_;
    unsigned long size_;
    size_t capacity_;
    std::vector<JSAMPROW> rows_;
};

struct Stages {
    std::vector<double> grab, conversion, encode, write, total;
    std::vector<double> floorGrab, floorEncode, floorWrite, floorTotal, ratio;
    std::vector<double> plainGrab; // a grab without shared memory, one a frame beside the others
    size_t bytes = 0;
};

// The stages one by one, as BitBlt and SaveToFile run them.
void ProgramStages(TBitmap& bitmap, TJPEGImage& jpeg, const String& file, Stages& s)
{
    const double t0 = NowMs();
    x11::RootPixels pixels;
    x11::GrabRoot(Left, Top, bitmap.Width(), bitmap.Height(), pixels);
    const double t1 = NowMs();
    StoreScreenPixels(pixels, bitmap, 0, 0);
    jpeg.Assign(&bitmap);
    const double t2 = NowMs();
    jpeg.Compress();
    const double t3 = NowMs();
    ReplaceFile(file, jpeg.Data(), jpeg.DataSize());
    const double t4 = NowMs();
    s.grab.push_back(t1 - t0);
    s.conversion.push_back(t2 - t1);
    s.encode.push_back(t3 - t2);
    s.write.push_back(t4 - t3);
    s.bytes = jpeg.DataSize();
}

// The real path of a save: size, device context, block copy, JPEG file.
double ProgramSave(TBitmap& bitmap, TJPEGImage& jpeg, int width, int height, const String& file)
{
    const double t0 = NowMs();
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    HDC screen = GetDC(GetDesktopWindow());
    BitBlt(bitmap.Canvas()->Handle(), 0, 0, width, height, screen, Left, Top, SRCCOPY);
    ReleaseDC(GetDesktopWindow(), screen);
    jpeg.Assign(&bitmap);
    jpeg.SaveToFile(file);
    return NowMs() - t0;
}

// The floor's write: the file truncated and written in place, with no file
// beside it, no rename and no sync.
void WriteBare(const String& file, const unsigned char* data, size_t size)
{
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + file + ": " + std::strerror(errno));
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            close(fd);
            throw std::runtime_error("cannot write " + file + ": " + std::strerror(error));
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    if (close(fd) != 0)
        throw std::runtime_error("cannot write " + file + ": " + std::strerror(errno));
}

// The floor of a save: a bare grab, a bare encode and a bare write.
double FloorSave(BareGrab& bare, BareEncode& encoder, const String& file, Stages& s)
{
    const double t0 = NowMs();
    bare.Grab();
    const double t1 = NowMs();
    const size_t size = encoder.Encode();
    const double t2 = NowMs();
    WriteBare(file, encoder.Data(), size);
    const double t3 = NowMs();
    s.floorGrab.push_back(t1 - t0);
    s.floorEncode.push_back(t2 - t1);
    s.floorWrite.push_back(t3 - t2);
    return t3 - t0;
}

// Program and floor frames alternate, each going first every other frame, so
// a change of load touches both alike; each frame's ratio compares the two
// saves made side by side.
void Measure(int width, int height, int frames, const String& folder)
{
    Stages s;
    const String file = folder + "/bench.jpg", floorFile = folder + "/floor.jpg";
    TBitmap bitmap;
    TJPEGImage jpeg;
    jpeg.CompressionQuality = 100;
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    BareGrab bare(Left, Top, width, height);
    ProgramStages(bitmap, jpeg, file, s);
    BareEncode encoder(bitmap);
    for (int frame = 0; frame < frames; ++frame) {
        ProgramStages(bitmap, jpeg, file, s);
        double program, floor;
        if (frame % 2) {
            program = ProgramSave(bitmap, jpeg, width, height, file);
            floor = FloorSave(bare, encoder, floorFile, s);
        } else {
            floor = FloorSave(bare, encoder, floorFile, s);
            program = ProgramSave(bitmap, jpeg, width, height, file);
        }
        s.total.push_back(program);
        s.floorTotal.push_back(floor);
        s.ratio.push_back(program / floor);
        s.plainGrab.push_back(bare.PlainXGetImageMs());
    }

    std::printf("\n%d x %d, %d frames, JPEG %zu bytes, grab through %s\n", width, height, frames, s.bytes,
                x11::UsesSharedMemory() ? "MIT-SHM" : "XGetImage");
    std::printf("  program, median ms: grab %.2f  conversion %.2f  encode %.2f  write %.2f  total %.2f\n",
                Median(s.grab), Median(s.conversion), Median(s.encode), Median(s.write), Median(s.total));
    std::printf("  floor,   median ms: bare MIT-SHM grab %.2f  bare libjpeg-turbo encode %.2f  write %.2f  "
                "total %.2f\n",
                Median(s.floorGrab), Median(s.floorEncode), Median(s.floorWrite), Median(s.floorTotal));
    std::printf("  total / floor: %.2f, median of the frames' own ratios (the program's write is its safe "
                "replace, the floor's a bare open, write, close)\n",
                Median(s.ratio));
    std::printf("  plain XGetImage of the same rectangle (grab alone, no MIT-SHM), median ms: %.2f\n",
                Median(s.plainGrab));
    if (HaveProgram("scrot")) {
        std::vector<double> scrot;
        char command[256];
        std::snprintf(command, sizeof command, "scrot -o -a %d,%d,%d,%d -q 100 '%s/scrot.jpg'", Left, Top, width,
                      height, folder.c_str());
        for (int i = 0; i < 10; ++i)
            scrot.push_back(RunChild(command).wallMs);
        std::printf("  scrot -a %d,%d,%d,%d -q 100: %.2f ms per run (process included)\n", Left, Top, width, height,
                    Median(scrot));
    } else {
        std::printf("  scrot: not installed\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 60;
    const String folder = argc > 2 ? argv[2] : "/tmp";
    TApplication application;
    application.Initialize(argc, argv);
    PhotoWindow photo(0, 0, 1920 + 2 * Left, 1080 + 2 * Top);
    Measure(1920, 1080, frames, folder);
    Measure(640, 480, frames, folder);
    std::remove((folder + "/bench.jpg").c_str());
    std::remove((folder + "/floor.jpg").c_str());
    std::remove((folder + "/scrot.jpg").c_str());
    return 0;
}
