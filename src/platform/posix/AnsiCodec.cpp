#include "platform/AnsiCodec.h"

#include <QStringEncoder>

#include <QCoreApplication>

namespace {

// Microsoft's table, as Windows writes it; ICU's "cp950" is IBM's, which lacks
// the euro sign and writes 0xC8FE or 0x7F, not '?', for a missing character.
constexpr char kBig5[] = "windows-950";

} // namespace

QByteArray toAnsi(QStringView text)
{
    QStringEncoder encoder(kBig5);
    return encoder.encode(text);
}

bool ansiAvailable(QString *reason)
{
    if (QStringEncoder(kBig5).isValid())
        return true;
    *reason = QCoreApplication::translate("Messages", "this Qt has no Big5 (CP950) encoder");
    return false;
}
