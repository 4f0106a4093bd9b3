/*
 * Describes the interleaved floats of an image to OpenEXR as one slice per channel and has the
 * library write them to the temporary path of the caller's AtomicFile. A library exception goes to
 * that file's fail; nothing is committed here.
 */
#include "exr_file.h"

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfOutputFile.h>

#include <exception>
#include <string>
#include <vector>

namespace swatch {

void write_exr(AtomicFile& file, const Image& image) {
    const std::vector<std::string>& names = image.names;
    try {
        Imf::Header header(image.width, image.height);
        for (int c = 0; c < image.channels; ++c) header.channels().insert(names[c].c_str(), Imf::Channel(Imf::FLOAT));
        Imf::FrameBuffer frame;
        const size_t pixel = sizeof(float) * image.channels;
        for (int c = 0; c < image.channels; ++c) {
            // Channel c starts c floats into the first pixel. With three channels of 4 bytes, its
            // next sample is 12 bytes on and its next row 12 * width. Slice wants a mutable
            // pointer, though writing only reads through it.
            char* base = reinterpret_cast<char*>(const_cast<float*>(image.pixels.data() + c));
            frame.insert(names[c].c_str(), Imf::Slice(Imf::FLOAT, base, pixel, pixel * image.width));
        }
        Imf::OutputFile out(file.temp_path().c_str(), header);
        out.setFrameBuffer(frame);
        out.writePixels(image.height);
    } catch (const std::exception& e) {
        file.fail(e.what());
    }
}

}  // namespace swatch
