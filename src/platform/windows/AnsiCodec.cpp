#include "platform/AnsiCodec.h"

#include <QCoreApplication>

#include <windows.h>

#include <string>

namespace {

constexpr UINT kBig5 = 950;

} // namespace

QByteArray toAnsi(QStringView text)
{
    // Big5 has nothing past the BMP; Windows would write a '?' for each half of a pair.
    std::wstring wide;
    wide.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            wide += L'?';
            ++i;
        } else {
            wide += wchar_t(text[i].unicode());
        }
    }
    if (wide.empty())
        return {};
    // No best fit: a character Big5 lacks is '?', never a look-alike.
    const int size = WideCharToMultiByte(kBig5, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()),
                                         nullptr, 0, "?", nullptr);
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(kBig5, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), bytes.data(),
                        size, "?", nullptr);
    return bytes;
}

bool ansiAvailable(QString *reason)
{
    if (IsValidCodePage(kBig5))
        return true;
    *reason = QCoreApplication::translate("Messages", "Windows has no Big5 (CP950) code page");
    return false;
}
