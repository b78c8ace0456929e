#include "board/ImageBurn.h"

#include "board/LiveShow.h"
#include "board/PagePlan.h"
#include "board/Stk500v2.h"
#include "platform/SerialLine.h"
#include "show_image.h"

#include <array>
#include <cstring>
#include <thread>

namespace {

constexpr int kPage = Stk500v2::kPageBytes;
constexpr std::array<quint8, 3> kMega2560{0x1E, 0x98, 0x01};
// AVR068's PARAM_HW_VER, and what the Mega's stk500boot gives for it. A
// programmer speaking the same protocol answers otherwise, and its chip erase
// really erases: it is never sent one.
constexpr quint8 kHardwareVersion = 0x90;
constexpr quint8 kBootloaderHardware = 0x0F;
// A board just reset needs a moment, and a session killed mid-message may
// leave the bootloader expecting the rest of it.
constexpr int kSignOnTries = 4;
// Each lost byte costs a new sign-on and a step done again from its start; a
// line that loses more than this is not one to burn over.
constexpr int kRecoveries = 3;
// The ATmega2560 starts 65 ms after a reset (its fuses' start-up delay).
constexpr auto kBootTime = std::chrono::milliseconds(80);

class Burn
{
public:
    Burn(const QString &port, const QByteArray &image, const std::atomic<bool> &cancel,
         const BurnProgress &progress)
        : m_port(port), m_image(image), m_burnt(burntImage(image).left(kPage)), m_cancel(cancel),
          m_progress(progress)
    {
        m_result.port = port;
        m_result.imageBytes = image.size();
    }

    BoardResult run()
    {
        if (checkImage() && open() && signOn() && identify()) {
            int last = kNothingToWrite;
            if (retried([&] { return learn(last); }) &&
                (last == kNothingToWrite ||
                 (retried([&] { return write(last); }) && retried([&] { return verify(last); }) &&
                  retried([&] { return commit(); })))) {
                m_result.bytesChanged = qint64(last + 1) * kPage;
                leave();
            }
        }
        m_result.log = m_board.log();
        return m_result;
    }

private:
    bool failWith(BoardFailure failure, const QString &detail = {})
    {
        m_result.failure = failure;
        m_result.detail = detail;
        m_lost = false;
        return false;
    }
    bool linkFailed(BurnStep step)
    {
        m_result.step = step;
        switch (m_board.error()) {
        case Stk500v2::Error::Line:
            return failWith(m_line.failure() == SerialLine::Failure::Gone ? BoardFailure::PortGone
                                                                          : BoardFailure::Failed,
                            m_line.failureText());
        case Stk500v2::Error::NoAnswer:
            // A device that vanished leaves the open line silent, not failing.
            if (!m_line.present())
                return failWith(BoardFailure::PortGone);
            failWith(BoardFailure::NoAnswer);
            m_lost = true;
            return false;
        case Stk500v2::Error::Garbled:
            failWith(BoardFailure::Garbled, m_board.detail());
            m_lost = true;
            return false;
        default:
            return failWith(BoardFailure::Refused, m_board.detail());
        }
    }
    bool canceled() { return m_cancel.load() && !failWith(BoardFailure::Canceled); }
    void report(BurnStage stage, int done, int total)
    {
        if (m_progress)
            m_progress(stage, total > 0 ? done * 100 / total : 100);
    }

    // A step whose messages went astray is done again from its start, after a
    // new sign-on: reads change nothing, and the writes start over at page 0.
    template <typename Step> bool retried(Step step)
    {
        while (!step()) {
            if (!m_lost || m_recoveries == kRecoveries)
                return false;
            ++m_recoveries;
            if (!signOn())
                return false;
        }
        return true;
    }

    bool program(const QByteArray &page)
    {
        if (!m_board.programPage(page))
            return linkFailed(BurnStep::Write);
        ++m_result.pagesWritten;
        return true;
    }
    bool loadAddress(quint32 address)
    {
        return m_board.loadAddress(address) || linkFailed(BurnStep::Address);
    }
    QByteArray imagePage(int page) const { return m_image.mid(qsizetype(page) * kPage, kPage); }

    bool checkImage()
    {
        if (m_image.size() > qsizetype(MEGA_APP_END))
            return failWith(BoardFailure::FlashTooBig);
        if (m_image.isEmpty() || m_image.size() % kPage != 0)
            return failWith(BoardFailure::Failed, QStringLiteral("not whole pages"));
        return true;
    }

    bool open()
    {
        report(BurnStage::Connecting, 0, 1);
        if (m_line.open(m_port))
            return true;
        switch (m_line.failure()) {
        case SerialLine::Failure::NoSuchFile:
            return failWith(BoardFailure::NoPort);
        case SerialLine::Failure::PermissionDenied:
            return failWith(BoardFailure::PermissionDenied, m_line.failureText());
        case SerialLine::Failure::NotTerminal:
            return failWith(BoardFailure::NotSerialPort);
        default:
            return failWith(BoardFailure::Failed, m_line.failureText());
        }
    }

    // Resets the board into its bootloader, which then erases from page 0
    // again, and signs on.
    bool signOn()
    {
        for (int i = 0; i < kSignOnTries; ++i) {
            if (canceled())
                return false;
            m_line.pulseReset();
            std::this_thread::sleep_for(kBootTime);
            m_line.flushInput();
            m_board.restart();
            if (const std::optional<QByteArray> name = m_board.signOn()) {
                if (*name != "AVRISP_2")
                    return failWith(BoardFailure::NotBootloader, QString::fromLatin1(*name));
                return true;
            }
            if (m_board.error() == Stk500v2::Error::Line)
                break;
        }
        linkFailed(BurnStep::SignOn);
        if (m_result.failure == BoardFailure::Garbled)
            m_result.failure = BoardFailure::NotBootloader;
        m_lost = false;
        return false;
    }

    // Before anything whose effect differs between the bootloader and a
    // programmer: which one answers, and on what chip.
    bool identify()
    {
        report(BurnStage::Reading, 0, 1);
        const std::optional<quint8> hardware = m_board.readParameter(kHardwareVersion);
        if (!hardware)
            return linkFailed(BurnStep::Identify);
        if (*hardware != kBootloaderHardware)
            return failWith(
                BoardFailure::NotBootloader,
                QStringLiteral("hardware 0x%1").arg(*hardware, 2, 16, QLatin1Char('0')));
        if (!m_board.enterProgramming())
            return linkFailed(BurnStep::Identify);
        const std::optional<std::array<quint8, 3>> signature = m_board.readSignature();
        if (!signature)
            return linkFailed(BurnStep::Identify);
        if (*signature != kMega2560)
            return failWith(
                BoardFailure::NotMega2560,
                QByteArray(reinterpret_cast<const char *>(signature->data()), 3).toHex(' '));
        return true;
    }

    bool learn(int &last)
    {
        if (canceled() || !loadAddress(0))
            return false;
        const std::optional<QByteArray> page0 = m_board.readPage();
        if (!page0)
            return linkFailed(BurnStep::Read);
        QByteArray header;
        if (const std::optional<HeaderSpan> span = headerSpan(*page0)) {
            if (!loadAddress(span->from))
                return false;
            const int pages = int((span->to - span->from) / kPage);
            for (int i = 0; i < pages; ++i) {
                if (canceled())
                    return false;
                const std::optional<QByteArray> page = m_board.readPage();
                if (!page)
                    return linkFailed(BurnStep::Read);
                header += *page;
                report(BurnStage::Reading, i + 1, pages);
            }
        }
        last = lastPageToWrite(m_image, *page0, header);
        return true;
    }

    // Page 0 goes first with its root's magic cleared, so that a board
    // stopped halfway holds no root that passes its check.
    QByteArray pageSent(int page) const
    {
        QByteArray bytes = imagePage(page);
        if (page == 0)
            std::memset(bytes.data() + SHOW_ROOT_ADDRESS, 0, sizeof(show_root::magic));
        return bytes;
    }

    // The bootloader erases the page at its own counter, which chip erase sets
    // back to 0 and every program command moves on: pages go in order from 0,
    // none skipped, and a write that went astray starts over.
    bool write(int last)
    {
        if (!m_board.chipErase())
            return linkFailed(BurnStep::Erase);
        if (!loadAddress(0))
            return false;
        for (int page = 0; page <= last; ++page) {
            if (canceled() || !program(pageSent(page)))
                return false;
            report(BurnStage::Writing, page + 1, last + 1);
        }
        return true;
    }

    bool compare(int page, const QByteArray &expected)
    {
        const std::optional<QByteArray> got = m_board.readPage();
        if (!got)
            return linkFailed(BurnStep::Read);
        for (int i = 0; i < kPage; ++i)
            if (got->at(i) != expected[i])
                return failWith(
                    BoardFailure::VerifyFailed,
                    QStringLiteral("0x%1").arg(page * kPage + i, 5, 16, QLatin1Char('0')));
        return true;
    }

    // Reads change nothing: a verify that went astray goes on where it was.
    bool verify(int last)
    {
        if (!loadAddress(quint32(m_verified) * kPage))
            return false;
        for (; m_verified <= last; ++m_verified) {
            if (canceled() || !compare(m_verified, pageSent(m_verified)))
                return false;
            report(BurnStage::Verifying, m_verified + 1, last + 2);
        }
        return true;
    }

    // The real page 0, with the commit word, vouches for every page now.
    bool commit()
    {
        if (canceled())
            return false;
        if (!m_board.chipErase())
            return linkFailed(BurnStep::Erase);
        if (!loadAddress(0) || !program(m_burnt) || !loadAddress(0) || !compare(0, m_burnt))
            return false;
        report(BurnStage::Verifying, 1, 1);
        return true;
    }

    // The bootloader starts the player by itself after a few seconds without a
    // message, so a leave whose answer went astray is no failed burn: the
    // flash already read back whole.
    void leave()
    {
        for (int i = 0; i < kSignOnTries && !m_board.leaveProgramming(); ++i) {
            if (m_board.error() == Stk500v2::Error::Line || !signOn())
                break;
        }
        m_result.failure = BoardFailure::None;
        m_result.detail.clear();
    }

    QString m_port;
    const QByteArray &m_image;
    const QByteArray m_burnt; // page 0 as the finished burn leaves it
    const std::atomic<bool> &m_cancel;
    const BurnProgress &m_progress;
    SerialLine m_line;
    Stk500v2 m_board{m_line};
    BoardResult m_result;
    bool m_lost = false;  // the last failure was a message gone astray
    int m_verified = 0;   // pages read back as written
    int m_recoveries = 0; // new sign-ons after a message went astray
};

} // namespace

BoardResult burnImage(const QString &port, const QByteArray &image, const std::atomic<bool> &cancel,
                      const BurnProgress &progress)
{
    BoardResult result = Burn(port, image, cancel, progress).run();
    // The player greets once it has checked its flash; its clock is set then,
    // on a line of its own, as the burn's is closed.
    if (result.failure == BoardFailure::None && !cancel) {
        LiveLink link(&cancel);
        result.clockSet = link.open(port).failure == LiveFailure::None;
    }
    return result;
}
