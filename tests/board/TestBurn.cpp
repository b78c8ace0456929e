// The burn of a flash image through the Mega 2560's bootloader: which pages
// it must write, given what the board holds; and burns to a virtual board that
// runs the real bootloader, down to the flash it leaves and the pages it wrote.

#include "VirtualBoard.h"
#include "board/ImageBurn.h"
#include "board/PagePlan.h"
#include "board/ShowImage.h"
#include "show_image.h"

#include <QRandomGenerator>
#include <QTest>

#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

// Registering BoardFailure as a metatype lets otherBoard_data use it as a QTest column and
// otherBoard read it back with QFETCH.
Q_DECLARE_METATYPE(BoardFailure)

namespace {

// kHeader and kData are page-aligned: 0x200 / 256 is page 2, holding the header, and 0x300 / 256
// is page 3, where the column pages begin.
constexpr int kPage = 256;
constexpr quint32 kHeader = 0x200;
constexpr quint32 kData = 0x300;

// A seeded QRandomGenerator gives the same sequence for the same seed, so each key gives the same
// bytes on every run, and rows built from one key compare equal.
QByteArray randomBytes(int size, quint32 key)
{
    QRandomGenerator random(key);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// The block CRCs and the root, written over image as the layout has them.
QByteArray sealed(QByteArray image, quint8 brightness = 8)
{
    // image() and withPage() always produce whole pages, so this division drops nothing.
    const int pages = int(image.size() / kPage);
    // The header fills the one page from kHeader up to kData. It starts as 0xff so that table
    // slots past the last block stay as erased flash.
    QByteArray header(kData - kHeader, '\xff');
    show_scene scene{};
    scene.columns = kData / 2;
    // With six data pages there are 9 pages in all, so the width is (9 - 3) * 256 / 2 = 768.
    scene.width = quint32(pages - kData / kPage) * kPage / 2;
    const show_times times{};
    std::memcpy(header.data(), &times, sizeof times);
    std::memcpy(header.data() + sizeof times, &scene, sizeof scene);
    // There is one CRC per block of SHOW_BLOCK_PAGES pages, starting at page 3, and a short last
    // block is checked over only its own pages. If the blocks are pages 3 to 6 and 7 to 8, the
    // second CRC covers 512 bytes and goes into the table slot at offset 4.
    for (int page = kData / kPage; page < pages; page += SHOW_BLOCK_PAGES) {
        const int size = std::min(SHOW_BLOCK_PAGES, pages - page) * kPage;
        const quint32 crc = crc32(image.constData() + page * kPage, size);
        std::memcpy(header.data() + sizeof times + sizeof scene +
                        (page - kData / kPage) / SHOW_BLOCK_PAGES * 4,
                    &crc, 4);
    }
    // The header must be in the image before the player CRC and the root check are computed below.
    image.replace(kHeader, header.size(), header);

    show_root root{};
    root.magic = SHOW_MAGIC;
    root.version = SHOW_VERSION;
    root.brightness = brightness;
    root.scene_count = 1;
    root.page_count = quint16(pages);
    root.player_crc = crc32(image.constData() + SHOW_PLAYER_ADDRESS, kHeader - SHOW_PLAYER_ADDRESS);
    root.header = kHeader;
    root.data = kData;
    // The root goes in first with check still zero, because show_root{} zeroes it. rootCheck then
    // reads the root's other fields in place, and the second replace stores the check.
    image.replace(SHOW_ROOT_ADDRESS, sizeof root, reinterpret_cast<const char *>(&root),
                  sizeof root);
    root.check = rootCheck(image.constData(), header.constData(), header.size());
    image.replace(SHOW_ROOT_ADDRESS, sizeof root, reinterpret_cast<const char *>(&root),
                  sizeof root);
    return image;
}

// Page 0 (jmp 0x100, the root), a page of player, a page of header, then
// dataPages of random columns; player bytes come from playerKey.
QByteArray image(int dataPages, quint32 key = 1, quint32 playerKey = 7)
{
    // Bytes not replaced below stay 0xff, the value of erased flash.
    QByteArray bytes(int(kData) + dataPages * kPage, '\xff');
    bytes.replace(0, 4, QByteArray::fromHex("0c948000"));
    bytes.replace(SHOW_PLAYER_ADDRESS, kPage, randomBytes(kPage, playerKey));
    // Only key varies the columns and only playerKey varies the player page, so the "another
    // player" row differs from six in the player alone.
    bytes.replace(kData, dataPages * kPage, randomBytes(dataPages * kPage, key));
    return sealed(bytes);
}

// The new page is not resealed. Callers pass the result through sealed() so the block CRCs match
// it again.
QByteArray withPage(QByteArray bytes, int page, quint32 key)
{
    bytes.replace(page * kPage, kPage, randomBytes(kPage, key));
    return bytes;
}

// The index of the final page: image(6) is 2304 bytes, or 9 pages, so this gives 8.
int lastPage(const QByteArray &bytes)
{
    return int(bytes.size() / kPage) - 1;
}

// A device of the test's own on a pseudo-terminal that signs on as the
// bootloader does, gives its hardware version and signature, takes every page
// and reads back erased flash.
class FakeBoard
{
public:
    // The master is opened non-blocking so serve's read cannot block. grantpt and unlockpt must
    // run before the slave named by path() can be opened. The thread starts last, once every field
    // it reads is set.
    FakeBoard(quint8 hardware, const QByteArray &signature)
        : m_master(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)), m_hardware(hardware),
          m_signature(signature)
    {
        grantpt(m_master);
        unlockpt(m_master);
        m_thread = std::thread([this] { serve(); });
    }
    // serve polls for at most 20 ms at a time, so it sees m_stop soon and the join returns. The
    // master is closed only after the join, so the thread never reads a closed descriptor.
    ~FakeBoard()
    {
        m_stop = true;
        m_thread.join();
        close(m_master);
    }
    QString path() const { return QString::fromLatin1(ptsname(m_master)); }

private:
    // body[0] is the command. Sign-on gives the 8-character name, and 0x03 gives m_hardware. 0x1B
    // gives the signature byte picked by body[4] modulo 3. A 0x14 read always gives a page of
    // 0xff. Any other command is echoed with status 0, so every write and erase appears to
    // succeed.
    QByteArray answer(const QByteArray &body) const
    {
        switch (body[0]) {
        case 0x01:
            return QByteArray("\x01\x00\x08"
                              "AVRISP_2",
                              11);
        case 0x03:
            return QByteArray("\x03\x00", 2) + char(m_hardware);
        case 0x1B:
            return QByteArray("\x1b\x00", 2) + m_signature[quint8(body[4]) % 3] + '\0';
        case 0x14:
            return QByteArray("\x14\x00", 2) + QByteArray(kPage, '\xff') + '\0';
        default:
            return body.left(1) + '\0';
        }
    }
    // Incoming bytes gather in `in`. Bytes before the first 0x1b are dropped, and if there is no
    // 0x1b nothing is removed. A frame is 0x1b, a sequence byte, a big-endian body size, a token
    // byte, the body and a checksum, so 6 + size bytes in all. The incoming checksum is not
    // checked.
    void serve()
    {
        QByteArray in;
        while (!m_stop) {
            pollfd wait{m_master, POLLIN, 0};
            char buffer[512];
            const ssize_t got = poll(&wait, 1, 20) > 0 ? read(m_master, buffer, sizeof buffer) : 0;
            if (got <= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            in.append(buffer, got);
            in.remove(0, qMax(in.indexOf('\x1b'), 0));
            // The loop handles several frames from one read and waits for more when a frame is
            // only partly in. The sign-on "1b 01 00 01 0e 01 14" has size 1 and needs 7 bytes.
            while (in.size() >= 5 && in.size() >= 6 + (quint8(in[2]) << 8 | quint8(in[3]))) {
                const int size = quint8(in[2]) << 8 | quint8(in[3]);
                const QByteArray body = answer(in.mid(5, size));
                // The reply keeps the request's sequence byte. Its checksum is the XOR of every
                // byte before it, as in the log line checked in otherBoard.
                QByteArray message = QByteArray(1, '\x1b') + in[1] + char(body.size() >> 8) +
                                     char(body.size() & 0xFF) + '\x0e' + body;
                char sum = 0;
                for (const char byte : message)
                    sum ^= byte;
                message += sum;
                in.remove(0, 6 + size);
                // If a write fails, serve returns. The destructor's join then returns at once.
                if (write(m_master, message.constData(), size_t(message.size())) < 0)
                    return;
            }
        }
    }

    int m_master;
    quint8 m_hardware;
    QByteArray m_signature;
    // The flag is atomic because the destructor sets it on one thread while serve reads it on
    // another.
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

} // namespace

class TestBurn : public QObject
{
    Q_OBJECT

private slots:
    void pagesToWrite_data();
    void pagesToWrite();
    void burnsToBoard_data();
    void burnsToBoard();
    void canceledThenAgain();
    void ridesOutALostByte_data();
    void ridesOutALostByte();
    void otherBoard_data();
    void otherBoard();
};

// last is the highest page index lastPageToWrite must return, or kNothingToWrite.
void TestBurn::pagesToWrite_data()
{
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("last");

    const QByteArray six = image(6);
    const QByteArray burnt = burntImage(six);
    QByteArray brokenCheck = burnt;
    brokenCheck[SHOW_ROOT_ADDRESS + offsetof(show_root, check)] ^= 1;
    QByteArray brokenTable = burnt;
    // This flips the first byte of the CRC table, at the offset where sealed() writes it.
    brokenTable[kHeader + sizeof(show_times) + sizeof(show_scene)] ^= 1;

    QTest::newRow("same image") << burnt << six << kNothingToWrite;
    // Another writer stopped part way would leave these same tables over old columns.
    QTest::newRow("same image, not burnt by us") << six << six << 8;
    // Column pages 3 to 6 are one block, 7 and 8 the next.
    QTest::newRow("a data page changed: its block") << burnt << sealed(withPage(six, 5, 99)) << 6;
    QTest::newRow("the last page changed") << burnt << sealed(withPage(six, 8, 99)) << 8;
    // Only the root's brightness differs, so only page 0 is written.
    QTest::newRow("only the root changed") << burnt << sealed(six, 3) << 0;
    QTest::newRow("board erased") << QByteArray(kImageLimit, '\xff') << six << 8;
    QTest::newRow("a sketch on the board") << randomBytes(4096, 5) << six << 8;
    QTest::newRow("root check broken") << brokenCheck << six << 8;
    QTest::newRow("page table broken") << brokenTable << six << 8;
    QTest::newRow("another player") << burntImage(image(6, 1, 8)) << six << 8;
    // image(9) is 3 + 9 = 12 pages, so the last index is 11.
    QTest::newRow("new image longer") << burnt << image(9) << 11;
    QTest::newRow("new image shorter: its header")
        << burnt << sealed(six.left(kData + 4 * kPage)) << 2;
}

void TestBurn::pagesToWrite()
{
    QFETCH(QByteArray, board);
    QFETCH(QByteArray, image);
    QFETCH(int, last);

    // The board's header is found the way the burn finds it: the span is read from page 0, and if
    // there is no span the header is empty.
    const QByteArray page0 = board.left(kPage);
    const std::optional<HeaderSpan> span = headerSpan(page0);
    const QByteArray header = span ? board.mid(span->from, span->to - span->from) : QByteArray();
    QCOMPARE(lastPageToWrite(image, page0, header), last);
}

void TestBurn::burnsToBoard_data()
{
    QTest::addColumn<QByteArray>("preload");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("pages");

    const QByteArray six = image(6);
    const QByteArray burnt = burntImage(six);
    // Pages 0 to the last, then page 0 again with its root whole.
    QTest::newRow("erased board") << QByteArray() << six << lastPage(six) + 2;
    QTest::newRow("a data page changed: its block")
        << burnt << sealed(withPage(six, 4, 99)) << 6 + 2;
    QTest::newRow("the same image") << burnt << six << 0;
    QTest::newRow("the same image, written by another tool") << six << six << lastPage(six) + 2;
    QTest::newRow("a sketch on the board") << randomBytes(2048, 5) << six << lastPage(six) + 2;
}

void TestBurn::burnsToBoard()
{
    QFETCH(QByteArray, preload);
    QFETCH(QByteArray, image);
    QFETCH(int, pages);

    VirtualBoard board;
    const QString port = board.start(0, preload);
    QVERIFY(!port.isEmpty());
    const std::atomic<bool> cancel = false;
    const BoardResult result = burnImage(port, image, cancel);
    QCOMPARE(result.failure, BoardFailure::None);
    QCOMPARE(result.pagesWritten, pages);
    QVERIFY(board.finished());
    QCOMPARE(board.pagesWritten(), pages);
    // The board's own page count and its flash must both agree with the burner's count and with
    // burntImage, not just with the result burnImage reports.
    QCOMPARE(board.flash().left(image.size()), burntImage(image));
}

void TestBurn::canceledThenAgain()
{
    const QByteArray bytes = image(10);
    VirtualBoard board;
    const QString port = board.start(0);
    QVERIFY(!port.isEmpty());
    std::atomic<bool> cancel = false;
    const BoardResult first =
        burnImage(port, bytes, cancel, [&cancel](BurnStage stage, int percent) {
            if (stage == BurnStage::Writing && percent >= 50)
                cancel = true;
        });
    QCOMPARE(first.failure, BoardFailure::Canceled);
    QVERIFY(first.pagesWritten < lastPage(bytes));

    cancel = false;
    const BoardResult second = burnImage(port, bytes, cancel);
    QCOMPARE(second.failure, BoardFailure::None);
    // The first left no valid root: the second wrote everything.
    QCOMPARE(second.pagesWritten, lastPage(bytes) + 2);
    QVERIFY(board.finished());
    // Equality shows that nothing but these two burns wrote pages to the board.
    QCOMPARE(board.pagesWritten(), first.pagesWritten + second.pagesWritten);
    QCOMPARE(board.flash().left(bytes.size()), burntImage(bytes));
}

// One byte lost either way at any step: the burn signs on again, does the
// step again from a safe start, and leaves the board as an undisturbed burn.
void TestBurn::ridesOutALostByte_data()
{
    QTest::addColumn<QStringList>("drop"); // the probe's --drop: to or from, command, which
    const QByteArray twelve = image(12);
    // image(12) has 3 + 12 = 15 pages. Page writes are counted from 1 starting at page 0, so the
    // 15th 0x13 is page 14, the last.
    const QString lastPage = QString::number(twelve.size() / kPage);
    // Each step is tried in both directions, which gives 10 rows.
    for (const QString way : {"to", "from"}) {
        const auto row = [&way](const char *name, const char *command, const QString &nth) {
            QTest::addRow("%s, %s the board", name, qPrintable(way))
                << QStringList{way, command, nth};
        };
        row("sign-on", "01", "1");
        row("a page write", "13", "3");
        row("a read-back", "14", "5");
        row("the last page", "13", lastPage);
        row("leaving", "11", "1");
    }
}

void TestBurn::ridesOutALostByte()
{
    QFETCH(QStringList, drop);
    const QByteArray bytes = image(12);
    VirtualBoard board;
    const QString port = board.start(0, {}, QStringList{"--drop"} + drop);
    QVERIFY(!port.isEmpty());
    const std::atomic<bool> cancel = false;
    const BoardResult result = burnImage(port, bytes, cancel);
    // On failure, the tail of the burn's log becomes the failure message.
    QVERIFY2(result.failure == BoardFailure::None, result.log.right(2000).constData());
    QVERIFY(board.finished());
    QCOMPARE(board.flash().left(bytes.size()), burntImage(bytes));
}

void TestBurn::otherBoard_data()
{
    QTest::addColumn<quint8>("hardware");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<BoardFailure>("failure");
    QTest::addColumn<QString>("detail");

    const QByteArray mega = QByteArray::fromHex("1e9801");
    // The detail reports the signature read, byte by byte.
    QTest::newRow("an ATmega1280")
        << quint8(0x0F) << QByteArray::fromHex("1e9703") << BoardFailure::NotMega2560 << "1e 97 03";
    // Its flash reads back erased whatever was written: the jump at 0 differs.
    QTest::newRow("flash that keeps nothing")
        << quint8(0x0F) << mega << BoardFailure::VerifyFailed << "0x00000";
    // Its chip erase would really erase, and the burn's second page 0 would be all it held.
    QTest::newRow("a programmer speaking the same protocol")
        << quint8(0x02) << mega << BoardFailure::NotBootloader << "hardware 0x02";
}

void TestBurn::otherBoard()
{
    QFETCH(quint8, hardware);
    QFETCH(QByteArray, signature);
    QFETCH(BoardFailure, failure);
    QFETCH(QString, detail);

    FakeBoard board(hardware, signature);
    const std::atomic<bool> cancel = false;
    // FakeBoard's path() is the slave end of its pseudo-terminal, which burnImage opens as a
    // serial port.
    const BoardResult result = burnImage(board.path(), image(2), cancel);
    QCOMPARE(result.failure, failure);
    QCOMPARE(result.detail, detail);
    // Sign-on as AVR068 frames it, and its answer, "AVRISP_2".
    QVERIFY(result.log.startsWith("> 1b 01 00 01 0e 01 14\n"
                                  "< 1b 01 00 0b 0e 01 00 08 41 56 52 49 53 50 5f 32"));
    if (failure == BoardFailure::NotBootloader)
        QVERIFY2(!result.log.contains(" 0e 12 09 00 ac 80"), "a chip erase was sent");
}

QTEST_GUILESS_MAIN(TestBurn)
#include "TestBurn.moc"
