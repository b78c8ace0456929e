/*
 * Decides how many leading pages of a new flash image must be written, from the board's page 0 and
 * header pages. Page 0's root is checked for fit. Then the board must hold a finished burn with
 * the same player and layout. Header pages are compared by whole-page CRC and column pages by the
 * block CRCs in the board's header, giving the last page that differs. burntImage sets the commit
 * word that marks an image as finished.
 */
#include "board/PagePlan.h"

#include "board/ShowImage.h"
#include "show_image.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kPage = kImagePageBytes;

// The commit word sits past the root, so writing it leaves the root intact.
static_assert(SHOW_ROOT_ADDRESS + sizeof(show_root) <= SHOW_COMMIT_ADDRESS);

std::optional<show_root> rootOf(const QByteArray &page0)
{
    if (page0.size() < qsizetype(SHOW_ROOT_ADDRESS + sizeof(show_root)))
        return std::nullopt;
    show_root root;
    std::memcpy(&root, page0.constData() + SHOW_ROOT_ADDRESS, sizeof root);
    return root;
}

// The caller must have kPage bytes from at onward.
quint32 pageCrc(const QByteArray &bytes, qint64 at)
{
    return crc32(bytes.constData() + at, kPage);
}

// The little-endian word at byte at; byte by byte, which no compiler takes
// for a read past an empty array.
quint32 wordAt(const QByteArray &bytes, qint64 at)
{
    quint32 word = 0;
    for (int i = 3; i >= 0; --i)
        word = word << 8 | quint8(bytes.at(at + i));
    return word;
}

// Tied to the root's check, so a commit word fits only the root it was written for.
quint32 commitWord(const show_root &root)
{
    return root.check ^ SHOW_COMMIT_KEY;
}

// The CRC blocks of the column pages a root describes.
quint64 blocksOf(const show_root &root)
{
    // Pages from the first column page up to page_count, rounded up to whole blocks: 30 pages in
    // blocks of 8 give 4.
    const quint64 pages = quint64(root.page_count) - root.data / kPage;
    return (pages + SHOW_BLOCK_PAGES - 1) / SHOW_BLOCK_PAGES;
}

} // namespace

std::optional<HeaderSpan> headerSpan(const QByteArray &page0)
{
    const std::optional<show_root> root = rootOf(page0);
    if (!root || root->magic != SHOW_MAGIC || root->version != SHOW_VERSION)
        return std::nullopt;
    const quint64 end = quint64(root->page_count) * kPage;
    // Header and data must be page-aligned, in order and inside the application flash, past the
    // player.
    if (root->header < SHOW_PLAYER_ADDRESS || root->header % kPage != 0 ||
        root->data % kPage != 0 || root->header > root->data || root->data > end ||
        end > MEGA_APP_END)
        return std::nullopt;
    // The times, the scene table and one CRC word per block must all fit before the column data.
    const quint64 tables = sizeof(show_times) + quint64(root->scene_count) * sizeof(show_scene) +
                           blocksOf(*root) * sizeof(quint32);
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
    // A board header of another length cannot be compared, so the whole image is written.
    if (!span || boardHeader.size() != qsizetype(span->to - span->from))
        return everything;
    // Safe to dereference: headerSpan succeeded, so page 0 holds a root.
    const show_root board = *rootOf(boardPage0);
    const quint32 check =
        rootCheck(boardPage0.constData(), boardHeader.constData(), boardHeader.size());
    const std::optional<show_root> wanted = rootOf(image);
    // Only a finished burn of ours vouches for the columns; another player or
    // another layout moves everything.
    if (check != board.check || wordAt(boardPage0, SHOW_COMMIT_ADDRESS) != commitWord(board) ||
        !wanted || wanted->player_crc != board.player_crc || wanted->header != board.header ||
        wanted->data != board.data)
        return everything;

    // Header pages are compared whole; column pages a block at a time, by the
    // CRCs the board's header lists.
    int last = 0;
    // boardHeader starts at board.header, hence the offset shift between the two buffers.
    for (int page = int(board.header / kPage); page < int(board.data / kPage); ++page)
        if (pageCrc(boardHeader, qint64(page) * kPage - board.header) !=
            pageCrc(image, qint64(page) * kPage))
            last = page;
    const int first = int(board.data / kPage);
    for (int block = 0; first + block * SHOW_BLOCK_PAGES < pages; ++block) {
        const int from = first + block * SHOW_BLOCK_PAGES;
        const int to = std::min(from + SHOW_BLOCK_PAGES, pages);
        const int boardTo = std::min(from + SHOW_BLOCK_PAGES, int(board.page_count));
        // The block's CRC sits after the times and the scene table, four bytes per block.
        const qint64 entry = qint64(sizeof(show_times)) +
                             qint64(board.scene_count) * sizeof(show_scene) + qint64(block) * 4;
        // A block that ends elsewhere on the board than in the image counts as changed.
        if (boardTo != to ||
            wordAt(boardHeader, entry) !=
                crc32(image.constData() + qint64(from) * kPage, qint64(to - from) * kPage))
            last = to - 1;
    }
    // last stays 0 when nothing past page 0 differs; page 0 is compared with its committed form,
    // so only a full match skips the burn.
    if (last == 0 && boardPage0 == burntImage(image).left(kPage))
        return kNothingToWrite;
    return last;
}

QByteArray burntImage(QByteArray image)
{
    const std::optional<show_root> root = rootOf(image);
    if (!root)
        return image;
    const quint32 word = commitWord(*root);
    std::memcpy(image.data() + SHOW_COMMIT_ADDRESS, &word, sizeof word);
    return image;
}
