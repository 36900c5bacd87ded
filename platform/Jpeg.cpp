#include "Jpeg.h"

#include "ReplaceFile.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg reports errors through a callback that must not return; we jump
// back to the encoder's entry, where no C++ object waits to be destroyed.
struct ErrorManager {
    jpeg_error_mgr library;
    jmp_buf jump;
};

void ErrorExit(j_common_ptr info)
{
    longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

// Encodes into a growing buffer that survives from one save to the next.
struct BufferDestination {
    jpeg_destination_mgr library;
    std::vector<uint8_t>* buffer;
    size_t* size;
};

constexpr size_t FirstBufferSize = 1 << 16;

void InitDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<BufferDestination*>(info->dest);
    if (destination->buffer->empty())
        destination->buffer->resize(FirstBufferSize);
    destination->library.next_output_byte = destination->buffer->data();
    destination->library.free_in_buffer = destination->buffer->size();
}

boolean EmptyOutputBuffer(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<BufferDestination*>(info->dest);
    const size_t used = destination->buffer->size();
    bool grown = false;
    try {
        destination->buffer->resize(used * 2);
        grown = true;
    } catch (...) {
    }
    // FALSE would tell the library to come back later with the same data,
    // for ever: a buffer that cannot grow ends the encoding as the library's
    // own allocations do. Out of the catch, as the exit does not return.
    if (!grown) {
        info->err->msg_code = JERR_OUT_OF_MEMORY;
        info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    }
    destination->library.next_output_byte = destination->buffer->data() + used;
    destination->library.free_in_buffer = used;
    return TRUE;
}

void TermDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<BufferDestination*>(info->dest);
    *destination->size = destination->buffer->size() - destination->library.free_in_buffer;
}

void ApplySettings(jpeg_compress_struct& info, int quality)
{
    jpeg_set_defaults(&info); // YCbCr, 2x2 luma and 1x1 chroma, standard Huffman tables
    jpeg_set_quality(&info, quality, TRUE);
    info.dct_method = JDCT_FLOAT;
    info.optimize_coding = FALSE;
    info.arith_code = FALSE;
    info.smoothing_factor = 0;
    info.restart_interval = 0;
    info.restart_in_rows = 0;
    info.write_JFIF_header = TRUE;
    info.JFIF_major_version = 1;
    info.JFIF_minor_version = 1;
    info.density_unit = 0;
    info.X_density = 1;
    info.Y_density = 1;
    info.write_Adobe_marker = FALSE;
}

// Returns 0, or the library's message number on failure.
int Encode(int width, int height, int quality, JSAMPARRAY rows, BufferDestination& destination)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.library);
    errors.library.error_exit = ErrorExit;
    errors.library.output_message = IgnoreMessage;
    if (setjmp(errors.jump)) {
        const int code = errors.library.msg_code;
        jpeg_destroy_compress(&info);
        return code;
    }
    jpeg_create_compress(&info);
    destination.library.init_destination = InitDestination;
    destination.library.empty_output_buffer = EmptyOutputBuffer;
    destination.library.term_destination = TermDestination;
    info.dest = &destination.library;
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    ApplySettings(info, quality);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, rows + info.next_scanline, info.image_height - info.next_scanline);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}

} // namespace

void TJPEGImage::Assign(const TBitmap* bitmap)
{
    const uint8_t* first = bitmap->ScanLine(0);
    RaisingOutOfMemory([&] { pixels_.assign(first, first + bitmap->RowBytes() * bitmap->Height()); });
    width_ = bitmap->Width();
    height_ = bitmap->Height();
}

void TJPEGImage::Compress()
{
    const size_t rowBytes = static_cast<size_t>(width_) * 3;
    std::vector<JSAMPROW> rows;
    RaisingOutOfMemory([&] { rows.resize(static_cast<size_t>(height_) + 1); });
    for (int row = 0; row < height_; ++row)
        rows[row] = pixels_.data() + row * rowBytes;
    BufferDestination destination{};
    destination.buffer = &encoded_;
    destination.size = &encodedSize_;
    encodedSize_ = 0;
    const int code = Encode(width_, height_, CompressionQuality, rows.data(), destination);
    if (code == 0)
        return;
    encodedSize_ = 0;
    if (code == JERR_OUT_OF_MEMORY)
        throw EOutOfMemory(OutOfMemoryMessage);
    throw EJPEG(Format("JPEG error #%d", code));
}

void TJPEGImage::SaveToFile(const String& fileName)
{
    Compress();
    ReplaceFile(fileName, Data(), DataSize());
}
