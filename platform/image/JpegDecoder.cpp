// JPEG through libjpeg-turbo, decoded straight to bytes B, G, R; CMYK and
// YCCK pictures come out as CMYK and are converted here.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "ImageCodecs.h"

namespace {

struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

[[noreturn]] void LeaveOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->escape, 1);
}

void IgnoreMessage(j_common_ptr) {}

// One row of CMYK (Adobe files store the values inverted) to B, G, R.
void CmykToBgr(const uint8_t* cmyk, int width, bool inverted, uint8_t* bgr) {
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgr[0] = uint8_t(y * k / 255);
        bgr[1] = uint8_t(m * k / 255);
        bgr[2] = uint8_t(c * k / 255);
    }
}

// Runs the decoder. Between setjmp and the end only objects without
// destructors live in this frame; the containers belong to the caller.
bool RunDecoder(jpeg_decompress_struct* info, const uint8_t* data, size_t size,
                DecodedImage* image, std::vector<uint8_t>* cmykRow) {
    JpegErrorManager errors;
    info->err = jpeg_std_error(&errors.base);
    errors.base.error_exit = LeaveOnError;
    errors.base.output_message = IgnoreMessage;
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_create_decompress(info);
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_calc_output_dimensions(info);
    if (!FitsDecodeLimit(info->output_width, info->output_height)) {
        jpeg_destroy_decompress(info);
        return false;
    }
    AllocateDecodedImage(image, int(info->output_width), int(info->output_height), 24);
    if (cmyk) cmykRow->resize(size_t(info->output_width) * 4);
    jpeg_start_decompress(info);
    while (info->output_scanline < info->output_height) {
        const int y = int(info->output_scanline);
        JSAMPROW row = cmyk ? cmykRow->data() : image->Row(y);
        jpeg_read_scanlines(info, &row, 1);
        if (cmyk) CmykToBgr(cmykRow->data(), image->width, info->saw_Adobe_marker, image->Row(y));
    }
    jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage* image) {
    jpeg_decompress_struct info;
    std::vector<uint8_t> cmykRow;
    return RunDecoder(&info, data, size, image, &cmykRow);
}
