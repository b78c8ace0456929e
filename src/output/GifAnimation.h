#pragma once

#include "generator/SignProgram.h"

#include <QRgb>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
struct GifFileType;

// A looping animated GIF of the matrix, pitch pixels a LED, written to a device
// frame by frame, so its length never costs memory. Delays are kept in GIF's
// hundredths of a second without letting rounding drift build up.
class LedGif
{
public:
    // The background, a dark LED, a lit one, and black to make four.
    using Palette = std::array<QRgb, 4>;

    // Lit LEDs in lit.
    LedGif(QIODevice &device, int pitch, QRgb lit);
    ~LedGif();
    LedGif(const LedGif &) = delete;
    LedGif &operator=(const LedGif &) = delete;

    // False once the device has refused any of the file. A frame of no time adds nothing.
    bool add(const LedFrame &frame, double milliseconds);
    // Ends the file. False when the device refused any of it.
    bool finish();

private:
    struct Closer
    {
        void operator()(GifFileType *gif) const;
    };

    QIODevice &m_device;
    std::unique_ptr<GifFileType, Closer> m_gif;
    bool m_written = true;
    int m_width;
    int m_height;
    Palette m_palette;
    // The palette indices of the matrix all lit and all dark: a frame takes
    // each LED's cell from one of them.
    std::vector<unsigned char> m_lit;
    std::vector<unsigned char> m_dark;
    std::vector<unsigned char> m_frame;
    int m_pitch;
    double m_elapsed = 0;
};

// A pass of the display program at the board's timing, as the preview saves it.
// Asks going(steps written so far) before each step and stops when it says no.
// False when stopped or when the device refused any of it.
bool writeDisplayGif(QIODevice &device, const SignProgram &program,
                     const std::function<bool(qsizetype)> &going = {});

// A pass's GIF, worked out before any of it is written.
struct GifEstimate
{
    // A GIF past these is no longer one to share, and a long show repeated
    // many times would take hours and gigabytes to write.
    static constexpr int kMaxMinutes = 10;
    static constexpr int kMaxMegabytes = 100;

    double minutes = 0;
    double megabytes = 0;
    bool tooBig() const { return minutes > kMaxMinutes || megabytes > kMaxMegabytes; }
};
GifEstimate estimateGif(const SignProgram &program);
