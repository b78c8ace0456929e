#pragma once

#include "board/BoardResult.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// Puts a flash image (firmware/show_image.h: whole pages from address 0) on a
// Mega 2560 through its stk500v2 bootloader, writing only the pages that
// changed. What the board holds is learnt from the board itself: the root in
// its page 0 and the page CRCs its header lists.
//
//   std::atomic<bool> cancel{false};
//   const BurnResult result = burnImage("/dev/ttyACM0", showImage(show), cancel,
//       [](BurnStage stage, int percent) { ... });

enum class BurnStage { Connecting, Reading, Writing, Verifying };

struct BurnResult
{
    BoardFailure failure = BoardFailure::None;
    // NotMega2560: "1e 97 03"; VerifyFailed: "0x01200"; NoAnswer: the step
    // ("sign on"); Failed, PortGone: the step or the system's words.
    QString detail;
    int pagesWritten = 0; // program commands sent: 0 when the board held the image already
    int pagesRead = 0;
    QByteArray log; // every byte exchanged, one message a line
};

// Called on the burning thread; percent is of the stage.
using BurnProgress = std::function<void(BurnStage stage, int percent)>;

// Blocks for as long as the burn takes, never without bound: on a worker thread.
BurnResult burnImage(const QString &port, const QByteArray &image, const std::atomic<bool> &cancel,
                     const BurnProgress &progress = {});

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
// names none); kNothingToWrite when the board holds image already.
int lastPageToWrite(const QByteArray &image, const QByteArray &boardPage0,
                    const QByteArray &boardHeader);
