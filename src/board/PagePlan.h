#pragma once

#include <QByteArray>

#include <optional>

// Which pages a burn must write, from what the board's flash holds: its page 0
// and the scene table with block CRCs that page 0's root names.

// The flash bytes [from, to) that hold the header a board's page 0 names,
// when its root looks like one (its check is not tested here).
struct HeaderSpan
{
    quint32 from = 0;
    quint32 to = 0;
};
std::optional<HeaderSpan> headerSpan(const QByteArray &page0);

inline constexpr int kNothingToWrite = -1;

// The last page a burn of image must write, pages 0 to it in order, given
// the board's page 0 and the bytes of the header it names (empty when it
// names none); kNothingToWrite when the board holds image already. Only a
// board that a burn of ours finished is trusted for more than page 0.
int lastPageToWrite(const QByteArray &image, const QByteArray &boardPage0,
                    const QByteArray &boardHeader);

// The image as a finished burn leaves the board: with the commit word in page 0.
QByteArray burntImage(QByteArray image);
