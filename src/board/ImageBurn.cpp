#include "board/ImageBurn.h"

#include "board/ShowImage.h"
#include "board/Stk500v2.h"
#include "platform/SerialLine.h"
#include "show_image.h"

#include <array>
#include <cstring>
#include <thread>

namespace {

constexpr int kPage = Stk500v2::kPageBytes;
constexpr std::array<quint8, 3> kMega2560{0x1E, 0x98, 0x01};
// A board just reset needs a moment, and a session killed mid-message may
// leave the bootloader expecting the rest of it.
constexpr int kSignOnTries = 4;
// The ATmega2560 starts 65 ms after a reset (its fuses' start-up delay).
constexpr auto kBootTime = std::chrono::milliseconds(80);

std::optional<show_root> rootOf(const QByteArray &page0)
{
    if (page0.size() < qsizetype(SHOW_ROOT_ADDRESS + sizeof(show_root)))
        return std::nullopt;
    show_root root;
    std::memcpy(&root, page0.constData() + SHOW_ROOT_ADDRESS, sizeof root);
    return root;
}

quint32 pageCrc(const QByteArray &bytes, qint64 at)
{
    return crc32(bytes.constData() + at, kPage);
}

class Burn
{
public:
    Burn(const QString &port, const QByteArray &image, const std::atomic<bool> &cancel,
         const BurnProgress &progress)
        : m_port(port), m_image(image), m_cancel(cancel), m_progress(progress)
    {}

    BurnResult run()
    {
        if (checkImage() && connect()) {
            int last = kNothingToWrite;
            if (learn(last) && (last == kNothingToWrite || (write(last) && verify(last))) &&
                !m_board.leaveProgramming())
                linkFailed("leave programming");
        }
        m_result.log = m_board.log();
        return m_result;
    }

private:
    bool failWith(BoardFailure failure, const QString &detail = {})
    {
        m_result.failure = failure;
        m_result.detail = detail;
        return false;
    }
    bool linkFailed(const char *step)
    {
        const QString what = QString::fromLatin1(step);
        switch (m_board.error()) {
        case Stk500v2::Error::Line:
            return failWith(m_line.failure() == SerialLine::Failure::Gone ? BoardFailure::PortGone
                                                                          : BoardFailure::Failed,
                            m_line.failureText());
        case Stk500v2::Error::NoAnswer:
            // A device that vanished leaves the open line silent, not failing.
            return failWith(m_line.present() ? BoardFailure::NoAnswer : BoardFailure::PortGone,
                            what);
        default:
            return failWith(BoardFailure::Failed, what + QStringLiteral(": ") + m_board.detail());
        }
    }
    bool canceled() { return m_cancel.load() && !failWith(BoardFailure::Canceled); }
    void report(BurnStage stage, int done, int total)
    {
        if (m_progress)
            m_progress(stage, total > 0 ? done * 100 / total : 100);
    }
    std::optional<QByteArray> readPage()
    {
        std::optional<QByteArray> page = m_board.readPage();
        if (page)
            ++m_result.pagesRead;
        return page;
    }
    bool program(const QByteArray &page)
    {
        if (!m_board.programPage(page))
            return linkFailed("program flash");
        ++m_result.pagesWritten;
        return true;
    }
    QByteArray imagePage(int page) const { return m_image.mid(qsizetype(page) * kPage, kPage); }

    bool checkImage()
    {
        if (m_image.size() > qsizetype(SHOW_IMAGE_LIMIT))
            return failWith(BoardFailure::FlashTooBig);
        if (m_image.isEmpty() || m_image.size() % kPage != 0)
            return failWith(BoardFailure::Failed, QStringLiteral("not whole pages"));
        return true;
    }

    bool connect()
    {
        report(BurnStage::Connecting, 0, 1);
        if (!m_line.open(m_port)) {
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
        for (int i = 0; i < kSignOnTries; ++i) {
            if (canceled())
                return false;
            m_line.pulseReset();
            std::this_thread::sleep_for(kBootTime);
            m_line.flushInput();
            m_board.restart();
            if (m_board.signOn())
                return true;
            if (m_board.error() == Stk500v2::Error::Line)
                break;
        }
        return linkFailed("sign on");
    }

    bool learn(int &last)
    {
        report(BurnStage::Reading, 0, 1);
        if (!m_board.enterProgramming())
            return linkFailed("enter programming");
        const std::optional<std::array<quint8, 3>> signature = m_board.readSignature();
        if (!signature)
            return linkFailed("read signature");
        if (*signature != kMega2560)
            return failWith(
                BoardFailure::NotMega2560,
                QByteArray(reinterpret_cast<const char *>(signature->data()), 3).toHex(' '));

        if (canceled())
            return false;
        if (!m_board.loadAddress(0))
            return linkFailed("load address");
        const std::optional<QByteArray> page0 = readPage();
        if (!page0)
            return linkFailed("read flash");
        QByteArray header;
        if (const std::optional<HeaderSpan> span = headerSpan(*page0)) {
            if (!m_board.loadAddress(span->from))
                return linkFailed("load address");
            const int pages = int((span->to - span->from) / kPage);
            for (int i = 0; i < pages; ++i) {
                if (canceled())
                    return false;
                const std::optional<QByteArray> page = readPage();
                if (!page)
                    return linkFailed("read flash");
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
    // to 0 and every program command moves on: pages go in order, none skipped.
    bool write(int last)
    {
        if (!m_board.chipErase())
            return linkFailed("chip erase");
        if (!m_board.loadAddress(0))
            return linkFailed("load address");
        for (int page = 0; page <= last; ++page) {
            if (canceled() || !program(pageSent(page)))
                return false;
            report(BurnStage::Writing, page + 1, last + 1);
        }
        return true;
    }

    bool compare(int page, const QByteArray &expected)
    {
        const std::optional<QByteArray> got = readPage();
        if (!got)
            return linkFailed("read flash");
        for (int i = 0; i < kPage; ++i)
            if (got->at(i) != expected[i])
                return failWith(
                    BoardFailure::VerifyFailed,
                    QStringLiteral("0x%1").arg(page * kPage + i, 5, 16, QLatin1Char('0')));
        return true;
    }

    bool verify(int last)
    {
        if (!m_board.loadAddress(0))
            return linkFailed("load address");
        for (int page = 0; page <= last; ++page) {
            if (canceled() || !compare(page, pageSent(page)))
                return false;
            report(BurnStage::Verifying, page + 1, last + 2);
        }
        if (canceled())
            return false;
        // The real page 0 is the commit: its root now vouches for every page.
        if (!m_board.chipErase())
            return linkFailed("chip erase");
        if (!m_board.loadAddress(0))
            return linkFailed("load address");
        if (!program(imagePage(0)))
            return false;
        if (!m_board.loadAddress(0))
            return linkFailed("load address");
        if (!compare(0, imagePage(0)))
            return false;
        report(BurnStage::Verifying, 1, 1);
        return true;
    }

    QString m_port;
    const QByteArray &m_image;
    const std::atomic<bool> &m_cancel;
    const BurnProgress &m_progress;
    SerialLine m_line;
    Stk500v2 m_board{m_line};
    BurnResult m_result;
};

} // namespace

// The little-endian word at byte at; byte by byte, which no compiler takes
// for a read past an empty array.
quint32 wordAt(const QByteArray &bytes, qint64 at)
{
    quint32 word = 0;
    for (int i = 3; i >= 0; --i)
        word = word << 8 | quint8(bytes.at(at + i));
    return word;
}

// The CRC blocks of the column pages a root describes.
quint64 blocksOf(const show_root &root)
{
    const quint64 pages = quint64(root.page_count) - root.data / kPage;
    return (pages + SHOW_BLOCK_PAGES - 1) / SHOW_BLOCK_PAGES;
}

std::optional<HeaderSpan> headerSpan(const QByteArray &page0)
{
    const std::optional<show_root> root = rootOf(page0);
    if (!root || root->magic != SHOW_MAGIC || root->version != SHOW_VERSION)
        return std::nullopt;
    const quint64 end = quint64(root->page_count) * kPage;
    if (root->header < SHOW_PLAYER_ADDRESS || root->header % kPage != 0 ||
        root->data % kPage != 0 || root->header > root->data || root->data > end ||
        end > SHOW_IMAGE_LIMIT)
        return std::nullopt;
    const quint64 tables =
        quint64(root->scene_count) * sizeof(show_scene) + blocksOf(*root) * sizeof(quint32);
    if (root->header + tables > root->data)
        return std::nullopt;
    return HeaderSpan{root->header, root->data};
}

int lastPageToWrite(const QByteArray &image, const QByteArray &boardPage0,
                    const QByteArray &boardHeader)
{
    const int pages = int(image.size() / kPage);
    const int everything = pages - 1;
    const std::optional<HeaderSpan> span = headerSpan(boardPage0);
    if (!span || boardHeader.size() != qsizetype(span->to - span->from))
        return everything;
    const show_root board = *rootOf(boardPage0);
    const quint32 check =
        crc32(boardHeader.constData(), boardHeader.size(),
              crc32(boardPage0.constData() + SHOW_ROOT_ADDRESS, offsetof(show_root, check)));
    const std::optional<show_root> wanted = rootOf(image);
    // Another player or another layout moves everything.
    if (check != board.check || !wanted || wanted->player_crc != board.player_crc ||
        wanted->header != board.header || wanted->data != board.data)
        return everything;

    // Header pages are compared whole; column pages a block at a time, by the
    // CRCs the board's header lists.
    int last = 0;
    for (int page = int(board.header / kPage); page < int(board.data / kPage); ++page)
        if (pageCrc(boardHeader, qint64(page) * kPage - board.header) !=
            pageCrc(image, qint64(page) * kPage))
            last = page;
    const int first = int(board.data / kPage);
    for (int block = 0; first + block * SHOW_BLOCK_PAGES < pages; ++block) {
        const int from = first + block * SHOW_BLOCK_PAGES;
        const int to = std::min(from + SHOW_BLOCK_PAGES, pages);
        const int boardTo = std::min(from + SHOW_BLOCK_PAGES, int(board.page_count));
        const qint64 entry = qint64(board.scene_count) * sizeof(show_scene) + qint64(block) * 4;
        if (boardTo != to ||
            wordAt(boardHeader, entry) !=
                crc32(image.constData() + qint64(from) * kPage, qint64(to - from) * kPage))
            last = to - 1;
    }
    if (last == 0 && boardPage0 == image.left(kPage))
        return kNothingToWrite;
    return last;
}

BurnResult burnImage(const QString &port, const QByteArray &image, const std::atomic<bool> &cancel,
                     const BurnProgress &progress)
{
    return Burn(port, image, cancel, progress).run();
}
