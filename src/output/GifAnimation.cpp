#include "output/GifAnimation.h"

#include "output/LedPicture.h"

#include <QIODevice>

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The preview's smallest LEDs: big enough to read, small enough to share.
constexpr int kGifPitch = 8;

int writeToDevice(GifFileType *gif, const GifByteType *bytes, int size)
{
    return int(static_cast<QIODevice *>(gif->UserData)
                   ->write(reinterpret_cast<const char *>(bytes), size));
}

std::vector<GifByteType> paletteIndices(const QImage &picture, const LedGif::Palette &palette)
{
    std::vector<GifByteType> indices;
    indices.reserve(size_t(picture.width()) * picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb colour = qRgb(qRed(pixels[x]), qGreen(pixels[x]), qBlue(pixels[x]));
            const auto found = std::find(palette.begin(), palette.end(), colour);
            indices.push_back(found == palette.end() ? 0 : GifByteType(found - palette.begin()));
        }
    }
    return indices;
}

// The matrix with every column showing column, as palette indices.
std::vector<GifByteType> matrixIndices(quint16 column, int pitch, const LedGif::Palette &palette)
{
    LedFrame frame;
    frame.fill(column);
    return paletteIndices(ledPicture(frame, pitch, palette[2]), palette);
}

// Every viewer loops a GIF that carries this block.
void putLoopForever(GifFileType *gif)
{
    const GifByteType loop[] = {1, 0, 0};
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    EGifPutExtensionBlock(gif, sizeof loop, loop);
    EGifPutExtensionTrailer(gif);
}

} // namespace

void LedGif::Closer::operator()(GifFileType *gif) const
{
    int error = 0;
    EGifCloseFile(gif, &error);
}

LedGif::LedGif(QIODevice &device, int pitch, QRgb lit)
    : m_device(device), m_width(pitch * kSignColumns),
      m_height(pitch * kSignRows), m_palette{kLedBackground, kLedDark, lit, qRgb(0, 0, 0)},
      m_lit(matrixIndices(0xffff, pitch, m_palette)), m_dark(matrixIndices(0, pitch, m_palette)),
      m_frame(m_dark.size()), m_pitch(pitch)
{
    int error = 0;
    m_gif.reset(EGifOpen(&device, writeToDevice, &error));
    if (!m_gif) {
        m_written = false;
        return;
    }
    const std::unique_ptr<ColorMapObject, void (*)(ColorMapObject *)> colours(
        GifMakeMapObject(int(m_palette.size()), nullptr), GifFreeMapObject);
    for (std::size_t i = 0; i < m_palette.size(); ++i)
        colours->Colors[i] = {GifByteType(qRed(m_palette[i])), GifByteType(qGreen(m_palette[i])),
                              GifByteType(qBlue(m_palette[i]))};
    EGifSetGifVersion(m_gif.get(), true);
    m_written = EGifPutScreenDesc(m_gif.get(), m_width, m_height, 8, 0, colours.get()) == GIF_OK;
    putLoopForever(m_gif.get());
}

LedGif::~LedGif() = default;

bool LedGif::add(const LedFrame &frame, double milliseconds)
{
    // A step of no time (a blink with no dark part) the board never shows.
    if (!m_written || milliseconds <= 0)
        return m_written;
    const long start = std::lround(m_elapsed / 10);
    m_elapsed += milliseconds;
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = int(std::lround(m_elapsed / 10) - start);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);

    // The LEDs never reach past their cells, so cells can be copied whole.
    for (int y = 0; y < m_height; ++y) {
        const int row = y / m_pitch;
        const size_t line = size_t(y) * m_width;
        for (int x = 0; x < kSignColumns; ++x) {
            const auto &from = frame[x] >> row & 1 ? m_lit : m_dark;
            const size_t at = line + size_t(x) * m_pitch;
            std::memcpy(m_frame.data() + at, from.data() + at, m_pitch);
        }
    }
    m_written = EGifPutExtension(m_gif.get(), GRAPHICS_EXT_FUNC_CODE, sizeof extension,
                                 extension) == GIF_OK &&
                EGifPutImageDesc(m_gif.get(), 0, 0, m_width, m_height, false, nullptr) == GIF_OK &&
                EGifPutLine(m_gif.get(), m_frame.data(), int(m_frame.size())) == GIF_OK;
    return m_written;
}

bool LedGif::finish()
{
    if (!m_gif)
        return false;
    int error = 0;
    const bool closed = EGifCloseFile(m_gif.release(), &error) == GIF_OK;
    return m_written && closed;
}

bool writeDisplayGif(QIODevice &device, const SignProgram &program,
                     const std::function<bool(qsizetype)> &going)
{
    // Lit as dim as the show's brightness, as the window's LEDs play it.
    LedGif gif(device, kGifPitch, ledLitColour(program.show().brightness));
    for (qint64 i = 0; i < program.size(); ++i) {
        const DisplayStep step = program.at(i);
        if ((going && !going(qsizetype(i))) || !gif.add(step.frame, stepMilliseconds(step)))
            return false;
    }
    return gif.finish();
}

GifEstimate estimateGif(const SignProgram &program)
{
    // Measured: a frame of the default text's GIF takes 3.1 KB on average, of
    // 600 characters of it 3.3 KB, of the wiring test 2.0 KB; text is the most.
    constexpr double kFrameBytes = 3400;
    return {program.milliseconds() / 60000, double(program.size()) * kFrameBytes / (1 << 20)};
}
