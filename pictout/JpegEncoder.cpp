/*
 * Compresses a PixelBuffer to JPEG bytes in memory through libjpeg. libjpeg errors arrive in
 * OnJpegError, which formats the message and longjmps back to the setjmp in EncodeJpeg; there the
 * compressor is destroyed and the message is returned. Output goes through a custom destination: a
 * 64 KiB block is appended to a local vector each time it fills and once more at the end. The
 * vector is moved into out only after compression finishes, so out is left as it was on failure.
 */
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

#include "pictout/PictureEncoders.h"

namespace bw {
namespace {

// libjpeg reports errors by calling error_exit, which must not return; we jump back to the
// encoder's frame, which holds nothing that needs destroying between the jump and its target.
struct JpegError {
    // This must be the first member, so that cinfo->err can be cast back to the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    // The value 1 makes the setjmp in EncodeJpeg return non-zero.
    std::longjmp(e->jump, 1);
}

// Warnings and trace messages are dropped.
void IgnoreJpegMessage(j_common_ptr) {}

// Collects the compressed bytes in a vector, a block at a time.
struct VectorDestination {
    // This must be the first member, so that cinfo->dest can be cast back to the whole
    // VectorDestination.
    jpeg_destination_mgr manager;
    std::vector<std::uint8_t>* out;
    JOCTET block[65536];
};

void InitDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<VectorDestination*>(cinfo->dest);
    d->manager.next_output_byte = d->block;
    d->manager.free_in_buffer = sizeof d->block;
}

bool AppendBlock(VectorDestination* d, std::size_t length) {
    // bad_alloc must not cross libjpeg's C frames, so it becomes a libjpeg error instead.
    try {
        d->out->insert(d->out->end(), d->block, d->block + length);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

boolean EmptyDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<VectorDestination*>(cinfo->dest);
    // libjpeg calls this only when the buffer is full, so the whole block is appended whatever
    // free_in_buffer says.
    if (!AppendBlock(d, sizeof d->block)) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    InitDestination(cinfo);
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<VectorDestination*>(cinfo->dest);
    // Only the used part is appended: the block size minus the bytes still free.
    if (!AppendBlock(d, sizeof d->block - d->manager.free_in_buffer)) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
}

}  // namespace

bool EncodeJpeg(const PixelBuffer& picture, int quality, std::vector<std::uint8_t>& out, std::string& error) {
    if (picture.Empty() || picture.width > JPEG_MAX_DIMENSION || picture.height > JPEG_MAX_DIMENSION) {
        error = "picture size not possible in a JPEG";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::vector<JSAMPLE> row(std::size_t(picture.width) * 3);
    // The 64 KiB block makes this struct large, so it lives on the heap. The unique_ptr frees it
    // on every return, the error path included.
    const auto destination = std::make_unique<VectorDestination>();
    destination->manager.init_destination = InitDestination;
    destination->manager.empty_output_buffer = EmptyDestination;
    destination->manager.term_destination = TermDestination;
    destination->out = &bytes;

    jpeg_compress_struct cinfo;
    JpegError jerr;
    cinfo.err = jpeg_std_error(&jerr.manager);
    jerr.manager.error_exit = OnJpegError;
    jerr.manager.output_message = IgnoreJpegMessage;
    // The error path reads an empty message if nothing was formatted.
    jerr.message[0] = '\0';
    // setjmp returns 0 on the first pass and non-zero after OnJpegError jumps back.
    if (setjmp(jerr.jump)) {
        jpeg_destroy_compress(&cinfo);
        error = std::string("JPEG encoder: ") + jerr.message;
        return false;
    }
    jpeg_create_compress(&cinfo);
    cinfo.dest = &destination->manager;
    cinfo.image_width = static_cast<JDIMENSION>(picture.width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // For example, 0 becomes 1 and 150 becomes 100. TRUE forces baseline-compatible quantisation
    // tables.
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Each 32-bit pixel's top byte is ignored; 0x00AABBCC becomes the samples AA, BB, CC.
        const PixelColour* src = picture.pixels.data() + std::size_t(cinfo.next_scanline) * picture.width;
        JSAMPLE* dst = row.data();
        for (int x = 0; x < picture.width; ++x) {
            *dst++ = static_cast<JSAMPLE>(src[x] >> 16);
            *dst++ = static_cast<JSAMPLE>(src[x] >> 8);
            *dst++ = static_cast<JSAMPLE>(src[x]);
        }
        JSAMPROW rows[1] = {row.data()};
        // One row per call; libjpeg advances next_scanline, which ends the loop.
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    out = std::move(bytes);
    return true;
}

}  // namespace bw
